#!/usr/bin/env bash
# Every screen, box, menu and a drag, rendered by the headless runner from one script (and the
# message box of a first start from a run of its own), compared
# pixel for pixel with the recorded pictures' hashes. `golden_screens.sh BUILD SRC --record`
# rewrites the hashes; `--keep DIR` leaves the pictures in DIR.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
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
  bounded "$build/sortaval-headless" --history "$tmp/history.dat" --seed 7 >"$tmp/out" ||
  fail "the script did not run through"
# A message box: the box about the delivered history on a first start, with no store yet.
mkdir -p "$tmp/fresh"
echo "shot $shots/first-start-notice.png" |
  XDG_DATA_HOME=$tmp/fresh bounded "$build/sortaval-headless" --seed 7 >/dev/null ||
  fail "the first start did not run through"
for f in $(grep '^shot ' "$src/tests/golden/screens.script" | cut -d' ' -f2) first-start-notice; do
  echo "$f $(bounded convert "$shots/$f.png" rgba:- | sha256sum | cut -c1-16)"
done >"$tmp/hashes"
if [ "$mode" = --record ]; then
  cp "$tmp/hashes" "$src/tests/golden/screens.sha256"
  echo "recorded $(wc -l <"$tmp/hashes") pictures"
  exit 0
fi
diff "$src/tests/golden/screens.sha256" "$tmp/hashes" >&2 ||
  fail "pictures differ from the recorded ones (- recorded, + now)"
echo ok
