#!/usr/bin/env bash
# The README's pictures in docs/ are what scripts/screenshots.sh makes now.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
bounded "$src/scripts/screenshots.sh" "$(cd "$build" && pwd)" "$tmp" >/dev/null
for f in "$tmp"/*.png; do
  cmp -s "$f" "$src/docs/$(basename "$f")" ||
    fail "docs/$(basename "$f") is not current: run scripts/screenshots.sh"
done
[ "$(ls "$tmp"/*.png | wc -l)" = 7 ] || fail "not the seven pictures: $(ls "$tmp")"
echo ok
