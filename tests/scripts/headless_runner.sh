#!/usr/bin/env bash
# The headless runner: screenshots, state, errors with line numbers, reproducible seeds.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
headless=$build/sortaval-headless
run() { bounded "$headless" --history "$tmp/history.dat" "$@"; }
cp "$build/history.dat" "$tmp/"

out=$(printf 'shot %s\nstate\n' "$tmp/start.png" | run)
grep -q '"currentScreen":0' <<<"$out" || fail "currentScreen: $out"
grep -q '"drawCount":699,"latestSlot":75,"ringTurns":3' <<<"$out" || fail "store header: $out"
grep -q '"testedNumber":1' <<<"$out" || fail "testedNumber: $out"
# A PNG of 640 x 480: signature, then the IHDR width and height.
[ "$(head -c 8 "$tmp/start.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "not a PNG"
[ "$(od -An -tu1 -j16 -N8 "$tmp/start.png" | tr -s ' ')" = " 0 0 2 128 0 0 1 224" ] || fail "not 640x480"

# Errors name the line; the exit status says the script did not run through.
while IFS='|' read -r script message; do
  # shellcheck disable=SC2059
  expectRunLines 1 "$message" run < <(printf "$script")
done <<'CASES'
state\nfrobnicate 1 2\nstate\n|line 2: unknown command frobnicate
button "No Such Button"\n|line 1: no button "No Such Button" in the front window
menu "Help" "No Such Item"\n|line 1: no menu item "No Such Item"
CASES

# Buttons and menus by their texts; a menu item found with its spaces ignored.
out=$(printf 'button "Regression Analyses"\nmenu "Number to Test" " 15  16  17  18  19  20  21" "17"\nstate\nbutton "Exit"\nstate\n' | run)
grep -q '"currentScreen":2,"testedNumber":17' <<<"$(sed -n 1p <<<"$out")" || fail "menu: $out"
grep -q '"currentScreen":0' <<<"$(sed -n 2p <<<"$out")" || fail "exit: $out"

# The same seed gives the same random sets, run after run, also after a new draw of them.
script='button "Random Generator"\nstate\nbutton "Generate New Random Numbers"\nstate\nbutton "Generate New Random Numbers"\nstate\n'
a=$(printf "$script" | run --seed 42 | grep -o '"randomSet":\[[0-9,]*\]')
b=$(printf "$script" | run --seed 42 | grep -o '"randomSet":\[[0-9,]*\]')
[ "$a" = "$b" ] || fail "seeded runs differ: $a / $b"
[ "$(sort -u <<<"$a" | wc -l)" -ge 2 ] || fail "pressing the button gave no new set: $a"

# "Exit Program" ends the program; lines after it are reported.
printf 'button "Exit Program"\n' | run || fail "Exit Program"
expectRunLines 1 "line 2: the program has ended before this command" run < <(printf 'button "Exit Program"\nstate\n')

# A damaged store is refused with a message and left untouched.
head -c 100 "$build/history.dat" > "$tmp/bad.dat"
cp "$tmp/bad.dat" "$tmp/bad.orig"
expectRunExactly 1 "sortaval-headless: $tmp/bad.dat: the file has 100 bytes, not a whole number of 6-byte records" \
  "$headless" --history "$tmp/bad.dat" <<<state
cmp -s "$tmp/bad.dat" "$tmp/bad.orig" || fail "damaged store was written"
echo ok
