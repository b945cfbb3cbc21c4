#!/usr/bin/env bash
# Fails when a source includes a layer it does not stand on. The layers, bottom up:
#   platform <- gfx, resources;  history <- analyses, stats;  all of those <- shell <- screens
#   <- app <- host (the screens show what stats computes; stats knows no screen). tools/sortaval-data stands on history, analyses and stats, and for its
#   pictures and files on gfx and platform (the painter, whole-file writes), never on the window
#   system (platform/user, platform/framework). Only src/host includes SDL, and the platform
#   layer knows nothing of lotteries. ATK, GLib and D-Bus, the accessibility toolkit and its
#   bus, are only included in src/host too.
set -uo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

declare -A allowed=(
  [platform]="platform"
  [gfx]="gfx platform"
  [resources]="resources platform"
  [history]="history"
  [analyses]="analyses history"
  [stats]="stats history"
  [shell]="shell stats analyses history gfx resources platform"
  [screens]="screens shell stats analyses history gfx resources platform"
  [app]="app screens shell stats analyses history gfx resources platform"
  [host]="host app screens shell stats analyses history gfx resources platform"
  [tools/sortaval-data]="history analyses stats gfx platform"
)
# Parts of an allowed layer that a layer must still not include.
declare -A refused=(
  [tools/sortaval-data]="platform/user platform/framework"
)

status=0
check() {  # dir layer
  local dir=$1 layer=$2 file line target
  while IFS=: read -r file line target; do
    target=${target#*\"}
    local header=${target%%\"*}
    for no in ${refused[$layer]:-}; do
      case "$header" in
        "$no"/*)
          echo "$file:$line: $layer includes \"$header\", which it must not use" >&2
          status=1
          ;;
      esac
    done
    target=${target%%/*}
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *)
        echo "$file:$line: $layer includes \"$target/...\", which is not below it" >&2
        status=1
        ;;
    esac
  done < <(grep -rnE '^\s*#\s*include\s+"[a-z]+/' "$dir" --include='*.h' --include='*.cpp' |
    sed -E 's/^([^:]+):([0-9]+):.*#\s*include\s+"/\1:\2:"/')
}

for layer in platform gfx resources history analyses stats shell screens app host; do
  [ -d "src/$layer" ] || { echo "src/$layer is missing" >&2; status=1; continue; }
  check "src/$layer" "$layer"
done
check tools/sortaval-data tools/sortaval-data

if sdl=$(grep -rlE '#\s*include\s*[<"]SDL' src --include='*.h' --include='*.cpp' | grep -v '^src/host/'); then
  echo "SDL included outside src/host: $sdl" >&2
  status=1
fi
# The accessibility toolkit and its bus are the host's too: ATK, GLib and D-Bus headers.
if toolkit=$(grep -rlE '#\s*include\s*[<"](atk|atk-bridge|glib|gio|gobject|dbus)[/.-]' src \
    --include='*.h' --include='*.cpp' | grep -v '^src/host/'); then
  echo "ATK, GLib or D-Bus included outside src/host: $toolkit" >&2
  status=1
fi
if words=$(grep -rniE 'lotter|lotto' src/platform); then
  echo "the platform layer names lottery terms:" >&2
  echo "$words" >&2
  status=1
fi
[ $status -eq 0 ] && echo "layers ok"
exit $status
