#!/usr/bin/env bash
# The program's keys, by script: Escape leaves a screen as its "Exit" button does, F1 opens
# the help box its Help menu opens, Left and Right do what a click on the neighbouring number
# does, typed numbers on the entry screen click their squares, F12 saves the very picture that
# `shot` writes and says so in a box, F11 changes nothing off-screen.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$build/history.dat" "$tmp/history.dat"
cp "$build/history.dat" "$tmp/history.orig"
mkdir -p "$tmp/home"
# Never the user's pictures directory.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config
run() { timeout -k 10 "$runBound" "$build/sortaval-headless" --history "$tmp/history.dat" --seed 3 "$@"; }
screens() { grep -o '"currentScreen":[0-9]*' | cut -d: -f2 | tr '\n' ' '; }
field() { grep -o "\"$1\":[^,]*" | cut -d: -f2 | tr '\n' ' '; }
numbers() { grep -o "\"$1\":\[[0-9,]*\]" | cut -d: -f2 | tr '\n' ' '; }

# Escape: each screen back to where its Exit button leads; nothing on the start screen, and
# the entry screen leaves without saving.
out=$(run <<'SCRIPT'
key Escape
state
button "Frequency Analyses"
key Escape
state
button "Random Generator"
key Escape
state
button "Frequency Chart"
button "View Chart"
key Escape
state
key Escape
state
button "Enter New or Change Old Data"
button "1 Draw Ahead"
button "Enter/Change Data"
key 7
key Escape
state
key Escape
state
SCRIPT
)
[ "$(screens <<<"$out")" = "0 0 0 5 0 7 0 " ] || fail "Escape: screens $(screens <<<"$out")"
cmp -s "$tmp/history.dat" "$tmp/history.orig" || fail "Escape on the entry screen saved"

# F1 opens the same box as the first item of the Help menu, also in the start screen.
for open in '' 'button "Regression Analyses"' 'button "Patterns"' \
  $'button "Archives and Trend Analyses"\nbutton "View Graph"'; do
  item=$(printf '%s\nstate\n' "$open" | run | grep -o '"currentScreen":[0-9]*' | cut -d: -f2)
  case "$item" in
    0) help='"Help" "Frequency Analyzer Help"' ;;
    2) help='"Help" "Regression Analyzer Help"' ;;
    6) help='"Help" "Patterns Help"' ;;
    12) help='"Help" "Trend Graph Help"' ;;
    *) fail "F1: unexpected screen $item" ;;
  esac
  printf '%s\nkey F1\nshot %s\nkey Return\nmenu %s\nshot %s\nkey Return\nshot %s\n' "$open" \
    "$tmp/f1.png" "$help" "$tmp/menu.png" "$tmp/closed.png" | run || fail "F1 on screen $item: script"
  cmp -s "$tmp/f1.png" "$tmp/menu.png" || fail "F1 on screen $item differs from the Help menu's box"
  cmp -s "$tmp/f1.png" "$tmp/closed.png" && fail "F1 on screen $item opened no box"
done

# Left and Right: as a click on the neighbouring number, and nothing past 1 or 44.
# Conjunction numbers stand 13 pixels apart (client x 13n + 43), pattern rows 7 apart.
conj() { echo "click $((13 * $1 + 43 + 1)) $((200 + 39))"; }
row() { echo "click 101 $((7 * $1 + 34 + 39))"; }
for screen in Conjunction Patterns; do
  [ $screen = Conjunction ] && open='button "Conjunction Analyses"' at=conj || open='button "Patterns"' at=row
  out=$(printf '%s\nkey Left\nstate\nkey Right\nkey Right\nkey Right\nstate\nshot %s\nkey Left\nstate\n' \
    "$open" "$tmp/keys.png" | run)
  [ "$(field testedNumber <<<"$out")" = "1 4 3 " ] || fail "$screen arrows: $(field testedNumber <<<"$out")"
  printf '%s\n%s\nshot %s\n' "$open" "$($at 4)" "$tmp/click.png" | run
  cmp -s "$tmp/keys.png" "$tmp/click.png" || fail "$screen: Right differs from a click on the number"
  out=$(printf '%s\n%s\nkey Right\nstate\n' "$open" "$($at 44)" | run)
  [ "$(field testedNumber <<<"$out")" = "44 " ] || fail "$screen: Right past 44: $out"
done

# Typed numbers on the entry screen: two digits, or digits and Space or Return; Backspace
# forgets them; a number outside 1..44 does nothing; Return after digits presses no button.
entry='button "Enter New or Change Old Data"
button "1 Draw Ahead"
button "Enter/Change Data"'
cell() {
  local j=$((($1 - 1) / 7)) i=$((($1 - 1) % 7))
  echo "click $((41 * j + 60 + 1)) $((39 * i + 158 + 39))"
}
out=$(run <<SCRIPT
$entry
key 7
key space
key 1
key 5
key 4
key 5
key 2
key BackSpace
key 3
key Return
state
key 0
key 7
key 4
key 4
key 9
key Return
state
shot $tmp/typed.png
SCRIPT
)
[ "$(numbers entryNumbers <<<"$out")" = "[0,0,0,3,7,15] [0,0,3,9,15,44] " ] ||
  fail "typed numbers: $(numbers entryNumbers <<<"$out")"
[ "$(screens <<<"$out")" = "13 13 " ] || fail "typing pressed a button: $(screens <<<"$out")"
printf '%s\n%s\n%s\n%s\n%s\n%s\n%s\nshot %s\n' "$entry" "$(cell 7)" "$(cell 15)" "$(cell 3)" \
  "$(cell 7)" "$(cell 44)" "$(cell 9)" "$tmp/clicked.png" | run
cmp -s "$tmp/typed.png" "$tmp/clicked.png" || fail "typed numbers differ from clicks on their squares"
cmp -s "$tmp/history.dat" "$tmp/history.orig" || fail "typing saved"

# F12: the picture `shot` writes of the same moment, named after the caption, in the
# configured pictures directory, else ~/Pictures, else beside the store; a box says so.
f12() {
  local dir=$1
  printf '%s\nshot %s\nkey F12\nshot %s\nkey Return\nshot %s\nstate\n' "$2" "$tmp/now.png" "$tmp/box.png" \
    "$tmp/after.png" | run >/dev/null || fail "F12: script"
  local saved
  saved=$(find "$dir" -maxdepth 1 -name "sortaval-$3-[0-9]*-[0-9]*.png" | head -n 1)
  [ -n "$saved" ] || fail "F12: no sortaval-$3-*.png in $dir: $(ls "$dir")"
  [[ $(basename "$saved") =~ ^sortaval-$3-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] || fail "F12: name $saved"
  cmp -s "$saved" "$tmp/now.png" || fail "F12: $saved differs from the shot"
  cmp -s "$tmp/box.png" "$tmp/now.png" && fail "F12: no message box"
  cmp -s "$tmp/after.png" "$tmp/now.png" || fail "F12: the box did not close with Return"
  rm "$saved"
}
f12 "$tmp" '' Sortaval
mkdir "$tmp/home/Pictures"
f12 "$tmp/home/Pictures" 'button "Conjunction Analyses"' Conjunction-Analyzer
mkdir -p "$tmp/home/.config" "$tmp/home/My Shots"
# shellcheck disable=SC2016
echo 'XDG_PICTURES_DIR="$HOME/My Shots"' >"$tmp/home/.config/user-dirs.dirs"
f12 "$tmp/home/My Shots" "button \"'OVERDUE' Chart\"" OVERDUE-Chart
# Two pictures within a second keep both.
printf 'key F12\nkey Return\nkey F12\nkey Return\n' | run
[ "$(find "$tmp/home/My Shots" -name 'sortaval-Sortaval-*.png' | wc -l)" = 2 ] || fail "F12 twice: $(ls "$tmp/home/My Shots")"

# A pictures directory that cannot be written: the box says so, no file is left, and the
# program goes on. The directory is a read-only tmpfs in a private mount namespace.
mkdir "$tmp/home/ro"
echo 'XDG_PICTURES_DIR="$HOME/ro"' >"$tmp/home/.config/user-dirs.dirs"
export -f run
export build tmp runBound
bounded unshare -Urm --propagation private bash -c '
  mount -t tmpfs -o size=64k,ro none "$HOME/ro" &&
  printf "shot %s\nkey F12\nshot %s\nkey Return\nstate\n" "$tmp/now.png" "$tmp/box.png" | run' >"$tmp/out" ||
  fail "F12 into a read-only directory: script"
grep -q '"currentScreen":0' "$tmp/out" || fail "F12 into a read-only directory: $(cat "$tmp/out")"
cmp -s "$tmp/box.png" "$tmp/now.png" && fail "F12 into a read-only directory: no message box"
[ -z "$(ls -A "$tmp/home/ro")" ] || fail "F12 into a read-only directory left $(ls -A "$tmp/home/ro")"

# F11 off-screen: nothing changes.
printf 'shot %s\nkey F11\nshot %s\nstate\n' "$tmp/a.png" "$tmp/b.png" | run >/dev/null
cmp -s "$tmp/a.png" "$tmp/b.png" || fail "F11 changed the picture"
echo ok
