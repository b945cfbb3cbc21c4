#!/usr/bin/env bash
# Fails naming every C++ source and header that does not open with a comment saying what it
# holds: the first line that is not blank must be a comment (in a header, above #pragma once).
#   scripts/check-openings.sh [ROOT]      ROOT: the source tree (default: this one)
set -uo pipefail
root=${1:-$(dirname "$0")/..}
cd "$root" || exit 2

# The tracked sources and those not yet added; outside a git checkout, every source of the
# tree but the build folders.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . \( -name .git -o -name 'build*' \) -prune -o \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "no sources found in $root" >&2; exit 2; }

# One awk over every file: a file is named when its first line that is not blank is not a
# comment, or when it has no such line.
missing=$(
  for f in "${files[@]}"; do [ -s "$f" ] || echo "$f"; done
  awk '
    FNR == 1 { if (file != "" && !opened) print file; file = FILENAME; opened = 0; looked = 0 }
    looked || /^[[:space:]]*$/ { next }
    { looked = 1; opened = $0 ~ /^[[:space:]]*(\/\/|\/\*)/ }
    END { if (file != "" && !opened) print file }
  ' "${files[@]}"
)
if [ -n "$missing" ]; then
  echo "$missing"
  echo "$(echo "$missing" | wc -l) of ${#files[@]} sources do not open with a comment saying what they hold" >&2
  exit 1
fi
echo "openings ok (${#files[@]} files)"
