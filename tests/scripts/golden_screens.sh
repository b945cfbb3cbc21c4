#!/usr/bin/env bash
# Every screen, box, menu and a drag, rendered by the headless runner from one script, compared
# pixel for pixel with the recorded pictures' hashes. `golden_screens.sh BUILD SRC --record`
# rewrites the hashes; `--keep DIR` leaves the pictures in DIR.
set -euo pipefail
build=$1
src=$2
mode=${3:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
shots=$tmp/shots
[ "$mode" = --keep ] && shots=$4
mkdir -p "$shots"
cp "$build/history.dat" "$tmp/history.dat"
sed "s|^shot \(.*\)$|shot $shots/\1.png|" "$src/tests/golden/screens.script" |
  timeout 60 "$build/sortaval-headless" --history "$tmp/history.dat" --seed 7 >"$tmp/out" ||
  { echo "FAIL: the script did not run through" >&2; exit 1; }
for f in $(grep '^shot ' "$src/tests/golden/screens.script" | cut -d' ' -f2); do
  echo "$f $(convert "$shots/$f.png" rgba:- | sha256sum | cut -c1-16)"
done >"$tmp/hashes"
if [ "$mode" = --record ]; then
  cp "$tmp/hashes" "$src/tests/golden/screens.sha256"
  echo "recorded $(wc -l <"$tmp/hashes") pictures"
  exit 0
fi
diff "$src/tests/golden/screens.sha256" "$tmp/hashes" >&2 ||
  { echo "FAIL: pictures differ from the recorded ones (- recorded, + now)" >&2; exit 1; }
echo ok
