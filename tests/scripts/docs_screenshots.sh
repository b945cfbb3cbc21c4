#!/usr/bin/env bash
# The README's pictures in docs/ are what scripts/screenshots.sh makes now.
set -euo pipefail
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$src/scripts/screenshots.sh" "$(cd "$build" && pwd)" "$tmp" >/dev/null
for f in "$tmp"/*.png; do
  cmp -s "$f" "$src/docs/$(basename "$f")" ||
    { echo "FAIL: docs/$(basename "$f") is not current: run scripts/screenshots.sh" >&2; exit 1; }
done
[ "$(ls "$tmp"/*.png | wc -l)" = 7 ] || { echo "FAIL: $(ls "$tmp")" >&2; exit 1; }
echo ok
