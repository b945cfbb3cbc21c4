#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over every translation unit of src/ and tools/, in
# parallel, and fails on any finding. Reads the compile commands of the build folder BUILD
# (default build), configuring it first when it has none.
#   scripts/run-tidy.sh [BUILD]      TIDY_JOBS=N sets the parallel runs (default: all cores)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
jobs=${TIDY_JOBS:-$(nproc)}
cd "$root"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi
echo "clang-tidy over src/ and tools/ ($jobs at a time)"
if ! run-clang-tidy -quiet -p "$build" -j "$jobs" "^$root/(src|tools)/" >"$build/tidy.log" 2>&1; then
  grep -E '(warning|error):' -A3 "$build/tidy.log" >&2 || cat "$build/tidy.log" >&2
  echo "clang-tidy found problems (full output in $build/tidy.log)" >&2
  exit 1
fi
echo "clang-tidy: no findings"
