#!/usr/bin/env bash
# Entering a new draw and correcting a stored one through the program, read back by the next
# start and by the data tool; a save into a read-only directory keeps the numbers on the
# screen and the file as it was, and succeeds once the directory can be written again.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
source=$2
headless="$build/sortaval-headless"
tool="$build/sortaval-data"
field() { grep -o "\"$1\":[^,]*" <<<"$2" | head -n 1 | cut -d: -f2; }
numbers() { grep -o "\"$1\":\[[0-9,]*\]" <<<"$2" | cut -d: -f2; }

# A click on the middle of number n's cell (client origin at screen (1, 39)).
cell() {
  local j=$(( ($1 - 1) / 7 )) i=$(( ($1 - 1) % 7 ))
  echo "click $(( 41 * j + 60 + 1 )) $(( 39 * i + 158 + 39 ))"
}
open_new_draw='button "Enter New or Change Old Data"
button "1 Draw Ahead"
button "Enter/Change Data"'
enter_new_draw="$open_new_draw
$(for n in 27 3 41 14 9 33; do cell "$n"; done)"
new_draw='[3,9,14,27,33,41]'
new_line='699,1997-02-22,3,9,14,27,33,41'

# The part that runs in a private mount namespace: the store on a small tmpfs, remounted
# read-only for the first attempt and writable for the second, within one run of the program.
if [ "${3:-}" = "--read-only" ]; then
  dir=$4
  mount -t tmpfs -o size=1m sortaval-test "$dir"
  cp "$build/history.dat" "$dir/history.dat"
  # The lock file stays lockable on a read-only file system once it exists.
  touch "$dir/history.dat.lock"
  mount -o remount,bind,ro "$dir"
  coproc program { timeout -k 10 "$runBound" "$headless" --history "$dir/history.dat"; }
  program_pid=$program_PID  # bash forgets program_PID once the coprocess ends
  to=${program[1]}
  from=${program[0]}
  printf '%s\nshot %s\nstate\nbutton "Save New Data and Exit"\nshot %s\nkey Return\nshot %s\nstate\n' \
    "$enter_new_draw" "$dir.before.png" "$dir.box.png" "$dir.after.png" >&"$to"
  read -r -t 20 before <&"$from" || fail "no state before saving"
  read -r -t 20 after <&"$from" || fail "no state after the message"
  [ "$(field currentScreen "$after")" = 13 ] || fail "the entry screen did not stay open: $after"
  [ "$(numbers entryNumbers "$after")" = "$new_draw" ] || fail "numbers lost: $after"
  [ "$(field entryInvalid "$after")" = 0 ] || fail "entryInvalid: $after"
  for name in drawCount latestSlot ringTurns selectedRow entryDrawCount selectedDraw; do
    [ "$(field $name "$after")" = "$(field $name "$before")" ] || fail "$name changed: $after"
  done
  for row in recentDrawsRow1 recentDrawsRow208 recentDrawsRow209; do
    [ "$(numbers $row "$after")" = "$(numbers $row "$before")" ] || fail "$row changed: $after"
  done
  cmp -s "$dir/history.dat" "$build/history.dat" || fail "the read-only store changed"
  [ "$(ls -A "$dir" | tr '\n' ' ')" = "history.dat history.dat.lock " ] || fail "files left behind: $(ls -A "$dir")"
  # The box was on the screen and is gone again; beneath it the screen is as it was.
  ! cmp -s "$dir.box.png" "$dir.after.png" || fail "no message box was shown"

  mount -o remount,bind,rw "$dir"
  printf 'button "Save New Data and Exit"\nstate\n' >&"$to"
  read -r -t 20 saved <&"$from" || fail "no state after the second save"
  exec {to}>&-
  wait "$program_pid" || fail "the program failed"
  [ "$(field currentScreen "$saved")" = 7 ] || fail "the second save did not leave: $saved"
  [ "$(field drawCount "$saved")" = 700 ] || fail "the second save: $saved"
  bounded "$tool" export "$dir/history.dat" | tail -n 1 | grep -qx "$new_line" || fail "the retried save is not in the file"
  umount "$dir"
  echo "read-only store: ok"
  exit 0
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { bounded "$headless" --history "$tmp/history.dat"; }
cp "$build/history.dat" "$tmp/history.dat"

# A new draw entered and saved on the delivered store.
out=$(printf '%s\nstate\nbutton "Save New Data and Exit"\nstate\n' "$enter_new_draw" | run)
entered=$(sed -n 1p <<<"$out")
saved=$(sed -n 2p <<<"$out")
[ "$(field currentScreen "$entered")" = 13 ] || fail "not on the entry screen: $entered"
[ "$(field selectedRow "$entered")" = 209 ] || fail "not the new-draw row: $entered"
[ "$(numbers entryNumbers "$entered")" = "$new_draw" ] || fail "entered: $entered"
[ "$(field currentScreen "$saved")" = 7 ] || fail "Save did not return to the date screen: $saved"
[ "$(field drawCount "$saved")" = 700 ] || fail "drawCount after saving: $saved"
[ "$(field latestSlot "$saved")" = 76 ] || fail "latestSlot after saving: $saved"
[ "$(field ringTurns "$saved")" = 3 ] || fail "ringTurns after saving: $saved"
[ "$(field entryDrawCount "$saved")" = 700 ] || fail "entryDrawCount after saving: $saved"
[ "$(field selectedRow "$saved")" = 208 ] || fail "selectedRow after saving: $saved"
[ "$(field selectedDraw "$saved")" = 699 ] || fail "selectedDraw after saving: $saved"

# The next start reads it: row 208 is the new draw, row 1 is draw 492; screen 7 shows it in
# row 208 with the new-draw row after it; the archive screens reach it.
draw492="[$(awk -F, '$1 == 492 { print $3","$4","$5","$6","$7","$8 }' "$source/data/history.csv")]"
out=$(printf 'state\nbutton "Enter New or Change Old Data"\nstate\nbutton "1 Draw Ahead"\nstate\nbutton "Exit"\nbutton "Frequency Chart"\nstate\nbutton "Exit"\nbutton "Archives and Trend Analyses"\nbutton "Last Entered Draw"\nstate\n' | run)
start=$(sed -n 1p <<<"$out")
[ "$(field drawCount "$start")" = 700 ] || fail "next start: $start"
[ "$(numbers recentDrawsRow208 "$start")" = "$new_draw" ] || fail "row 208 on the next start: $start"
[ "$(numbers recentDrawsRow1 "$start")" = "$draw492" ] || fail "row 1 on the next start: $start"
[ "$(numbers recentDrawsRow209 "$start")" = '[0,0,0,0,0,0]' ] || fail "row 209 on the next start: $start"
screen7=$(sed -n 2p <<<"$out")
[ "$(field selectedDraw "$screen7")" = 699 ] || fail "screen 7 opens on: $screen7"
grep -q '"dateText":"Saturday February 22, 1997"' <<<"$screen7" || fail "date of row 208: $screen7"
ahead=$(sed -n 3p <<<"$out")
[ "$(field selectedRow "$ahead")" = 209 ] && [ "$(field selectedDraw "$ahead")" = 700 ] || fail "new-draw row: $ahead"
grep -q '"dateText":"Wednesday February 26, 1997"' <<<"$ahead" || fail "date of the new-draw row: $ahead"
chart=$(sed -n 4p <<<"$out")
[ "$(field selectedDraw "$chart")" = 699 ] || fail "the frequency chart's date screen: $chart"
archive=$(sed -n 5p <<<"$out")
[ "$(field selectedDraw "$archive")" = 699 ] || fail "the archive's date screen: $archive"

# The data tool sees the delivered draws unchanged and the new one at index 699.
bounded "$tool" export "$tmp/history.dat" >"$tmp/after.csv"
head -n 700 "$tmp/after.csv" | cmp -s - "$source/data/history.csv" || fail "delivered draws changed"
[ "$(sed -n 701p "$tmp/after.csv")" = "$new_line" ] || fail "index 699: $(sed -n 701p "$tmp/after.csv")"
[ "$(wc -l <"$tmp/after.csv")" = 701 ] || fail "export length"

# A correction of draw 695 (three back from the latest) changes that draw only.
cp "$build/history.dat" "$tmp/history.dat"
read -r -a old <<<"$(awk -F, '$1 == 695 { print $3, $4, $5, $6, $7, $8 }' "$source/data/history.csv")"
add=1
while printf '%s\n' "${old[@]}" | grep -qx "$add"; do add=$((add + 1)); done
out=$(printf 'button "Enter New or Change Old Data"\nbutton "1 Draw Back"\nbutton "1 Draw Back"\nbutton "1 Draw Back"\nbutton "Enter/Change Data"\nstate\n%s\n%s\nbutton "Save New Data and Exit"\nstate\n' \
  "$(cell "${old[0]}")" "$(cell "$add")" | run)
opened=$(sed -n 1p <<<"$out")
corrected=$(sed -n 2p <<<"$out")
[ "$(numbers entryNumbers "$opened")" = "[$(IFS=,; echo "${old[*]}")]" ] || fail "stored draw not loaded: $opened"
[ "$(field currentScreen "$corrected")" = 7 ] || fail "the correction did not leave: $corrected"
[ "$(field drawCount "$corrected")" = 699 ] || fail "a correction added a draw: $corrected"
[ "$(field selectedRow "$corrected")" = 205 ] || fail "selectedRow after a correction: $corrected"
new=$(printf '%s\n' "$add" "${old[@]:1}" | sort -n | paste -sd,)
bounded "$tool" export "$tmp/history.dat" >"$tmp/corrected.csv"
diff "$source/data/history.csv" "$tmp/corrected.csv" >"$tmp/diff" && fail "nothing changed"
expected_line="695,$(awk -F, '$1 == 695 { print $2 }' "$source/data/history.csv"),$new"
[ "$(grep -c '^[<>]' "$tmp/diff")" = 2 ] || fail "more than one draw changed: $(cat "$tmp/diff")"
grep -qx "> $expected_line" "$tmp/diff" || fail "the corrected draw: $(cat "$tmp/diff")"

# "Exit without Saving" writes nothing.
cp "$build/history.dat" "$tmp/history.dat"
printf '%s\nbutton "Exit without Saving"\n' "$enter_new_draw" | run
cmp -s "$tmp/history.dat" "$build/history.dat" || fail "Exit without Saving changed the store"

# The read-only store, in a mount namespace of its own, so that running as root does not hide
# the failure; inside a user namespace too, so that a developer who is not root can mount it.
mkdir "$tmp/ro"
bounded unshare -Urm --propagation private bash "$0" "$build" "$source" --read-only "$tmp/ro" ||
  fail "the read-only store part failed"
echo "entry end to end: ok"
