#!/usr/bin/env bash
# Help and About boxes through the headless runner: each opens from the start screen's menu,
# closes with Return or Escape, and leaves the screen as it was.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp "$build/history.dat" "$tmp/"

i=0
while IFS='|' read -r bar item key; do
  i=$((i + 1))
  printf 'shot %s\nmenu "%s" "%s"\nshot %s\nkey %s\nshot %s\nstate\n' \
    "$tmp/before$i.png" "$bar" "$item" "$tmp/open$i.png" "$key" "$tmp/after$i.png" |
    bounded "$build/sortaval-headless" --history "$tmp/history.dat" --seed 1 >"$tmp/out" ||
    fail "$item: the script did not run through"
  cmp -s "$tmp/before$i.png" "$tmp/open$i.png" && fail "$item: no box appeared"
  cmp -s "$tmp/before$i.png" "$tmp/after$i.png" || fail "$item: the screen changed after $key"
  grep -q '"currentScreen":0' "$tmp/out" || fail "$item: $(cat "$tmp/out")"
done <<'CASES'
Help|Frequency Analyzer Help|Return
Help|Regression Analyzer Help|Escape
Help|Frequency Chart Help|Return
Help|Enter New or Change Old Data Help|Escape
Help|Random Generator Help|Return
About|About Sortaval|Escape
CASES

# Input right after the box closed reaches the start screen: its About item opens at once.
printf 'menu "Help" "Skipping Habit Table Help"\nkey Return\nmenu "About" "About Sortaval"\nshot %s\nkey Return\n' \
  "$tmp/about.png" | bounded "$build/sortaval-headless" --history "$tmp/history.dat" || fail "About after a help box"
echo ok
