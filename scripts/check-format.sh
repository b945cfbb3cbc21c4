#!/usr/bin/env bash
# Lists the C++ sources and headers that differ from the house style (.clang-format) and fails
# when there is one. With --fix, formats them in place instead (`make format`).
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
fix=false
case "${1:-}" in
  "") ;;
  --fix) fix=true ;;
  *) echo "usage: scripts/check-format.sh [--fix]" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || { echo "clang-format is missing (scripts/install-deps.sh test)" >&2; exit 2; }

# The tracked sources; outside a git checkout, the source folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find src tools tests bench -name '*.cpp' -o -name '*.h' | sort)
fi

if $fix; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" clang-format -i --style=file
  exit 0
fi
differ=$(printf '%s\0' "${files[@]}" |
  xargs -0 -I{} -P "$(nproc)" sh -c 'clang-format --style=file "$1" | cmp -s - "$1" || echo "$1"' _ {} |
  sort)
if [ -n "$differ" ]; then
  echo "$differ"
  echo "$(echo "$differ" | wc -l) of ${#files[@]} files differ from .clang-format (make format applies it)" >&2
  exit 1
fi
echo "format ok (${#files[@]} files)"
