#!/usr/bin/env bash
# The user's store: the first start makes it in the XDG data directory from the delivered image
# and says once what that history is; saved draws stay there and the build's image never
# changes; every writer holds the store's lock, and one that finds it held stops at once with
# a message and writes nothing; files that are not files are refused at once.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
headless="$build/sortaval-headless"
tool="$build/sortaval-data"
tmp=$(mktemp -d)
cleanup() {
  [ -n "${bound:-}" ] && kill "$bound" 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT
field() { grep -o "\"$1\":[^,]*" <<<"$2" | head -n 1 | cut -d: -f2; }
cell() {  # a click on number n's cell of the entry screen
  local j=$(( ($1 - 1) / 7 )) i=$(( ($1 - 1) % 7 ))
  echo "click $(( 41 * j + 60 + 1 )) $(( 39 * i + 158 + 39 ))"
}
new_draw() {  # the script that enters and saves numbers as the next draw
  printf 'button "Enter New or Change Old Data"\nbutton "1 Draw Ahead"\nbutton "Enter/Change Data"\n'
  for n in "$@"; do cell "$n"; done
  printf 'button "Save New Data and Exit"\n'
}

# Runs here never see the developer's own store.
export XDG_DATA_HOME=$tmp/data HOME=$tmp/home
store=$XDG_DATA_HOME/sortaval/history.dat
built=$(sha256sum <"$build/history.dat")
unchanged_build() { [ "$(sha256sum <"$build/history.dat")" = "$built" ] || fail "the build's image changed: $1"; }

# First start: the store is made from the delivered image and a message box says what it is;
# once it is closed, the start screen is as it always is.
cp "$build/history.dat" "$tmp/delivered.dat"
printf 'shot %s\n' "$tmp/plain.png" | bounded "$headless" --history "$tmp/delivered.dat" --seed 7
printf 'button "OK"\nshot %s\nstate\n' "$tmp/first.png" | bounded "$headless" --seed 7 >"$tmp/out" ||
  fail "first start: no message box to close"
cmp -s "$store" "$build/history.dat" || fail "the first start did not copy the delivered image"
cmp -s "$tmp/first.png" "$tmp/plain.png" || fail "the start screen differs once the box is closed"
[ "$(stat -c %a "$XDG_DATA_HOME/sortaval")" = 700 ] || fail "the store's directory is not private"
expectRun 1 'no button "OK"' "$headless" < <(printf 'button "OK"\n')

# A saved draw stays in the store; the build's image stays as built.
new_draw 4 8 15 16 23 42 | bounded "$headless"
[ "$(field drawCount "$(echo state | bounded "$headless")")" = 700 ] || fail "the saved draw is not in the store"
unchanged_build "after a save"

# Without an absolute XDG_DATA_HOME the store is under HOME. Run from the test's own
# directory, so that a relative one that was used shows there and nowhere else.
for xdg in "" relative/dir; do
  (cd "$tmp" && XDG_DATA_HOME=$xdg bounded "$headless" </dev/null 2>/dev/null) || true
done
[ -f "$HOME/.local/share/sortaval/history.dat" ] || fail "no store under HOME"
[ ! -e "$tmp/relative" ] || fail "a relative XDG_DATA_HOME was used"
# A file where the store's directory should be is named as what stops the store being made.
mkdir "$tmp/filed"
: >"$tmp/filed/sortaval"
XDG_DATA_HOME=$tmp/filed expectRunExactly 1 "sortaval-headless: cannot create $tmp/filed/sortaval: Not a directory" \
  "$headless" </dev/null

# While a runner holds the store, every other writer stops at once with the message, exit
# status 1, and writes nothing.
coproc runner { exec timeout -k 10 "$runBound" "$headless"; }
bound=$runner_PID  # bash forgets runner_PID once the coprocess ends
to=${runner[1]}
from=${runner[0]}
echo state >&"$to"
read -r -t 20 _ <&"$from" || fail "the holding runner did not start"
holder=$(pgrep -P "$bound")  # the runner itself, under its bound
before=$(sha256sum <"$store")
message="$store is in use by \"sortaval-headless\" (process $holder); close it first."
for how in user file; do
  args=()
  [ $how = file ] && args=(--history "$store")
  expectRunExactly 1 "sortaval-headless: $message" timeout 2 "$headless" "${args[@]}" < <(new_draw 1 2 3 4 5 6)
done
# (The data tool's refusal of a held store: data_append.sh.)
[ "$(sha256sum <"$store")" = "$before" ] || fail "a refused writer changed the store"
# The holder's own save goes through, and nothing of the refused ones is in it.
new_draw 7 9 11 13 17 19 >&"$to"
echo state >&"$to"
read -r -t 20 line <&"$from" || fail "no state from the holder"
exec {to}>&-
wait "$bound" || fail "the holding runner failed"
bound=
[ "$(field drawCount "$line")" = 701 ] || fail "the holder's save: $line"
bounded "$tool" export "$store" | tail -n 1 | grep -q ',7,9,11,13,17,19$' || fail "the holder's draw is not the latest"
unchanged_build "after the lock checks"

# A store that is not a file is refused at once, and nothing is made in its place.
mkfifo "$tmp/fifo"
mkdir "$tmp/dir"
ln -s "$tmp/nowhere" "$tmp/dangling"
for bad in fifo dir dangling; do
  expectRun 1 "$tmp/$bad is a" timeout 2 "$headless" --history "$tmp/$bad" </dev/null
  [ ! -e "$tmp/$bad.lock" ] || fail "a lock file was made beside $bad"
done
[ ! -e "$tmp/nowhere" ] || fail "the dangling link's target was made"
mkdir -p "$tmp/linked/sortaval"
ln -s "$tmp/nowhere" "$tmp/linked/sortaval/history.dat"
XDG_DATA_HOME=$tmp/linked expectRun 1 "$tmp/linked/sortaval/history.dat is a symbolic link to a file that does not exist" \
  "$headless" </dev/null
[ -L "$tmp/linked/sortaval/history.dat" ] && [ ! -e "$tmp/nowhere" ] || fail "the dangling user store was replaced"
echo "user store: ok"
