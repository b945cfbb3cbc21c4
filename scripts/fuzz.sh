#!/usr/bin/env bash
# Builds the fuzz targets (CMake option SORTAVAL_FUZZ: clang, libFuzzer, ASan and UBSan) in
# FUZZ_BUILD (default build-fuzz) and runs each for FUZZ_SECONDS (default 60): the history
# loader from a seed corpus made of the delivered image, the results reader from the
# results-file fixtures of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

# Asserts stay on; -O1 keeps the runs fast.
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DSORTAVAL_FUZZ=ON -DSORTAVAL_SDL=OFF -DSORTAVAL_TESTS=OFF \
  -DSORTAVAL_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target fuzz_history_loader fuzz_results_reader history_image

mkdir -p "$out/corpus" "$out/results-corpus" "$out/artifacts"
cp "$out/history.dat" "$out/corpus/delivered.dat"
head -c 2502 "$out/corpus/delivered.dat" >"$out/corpus/truncated.dat"
cp tests/data/results/* "$out/results-corpus/"
head -n 40 data/history.csv >"$out/results-corpus/history-head.csv"

echo "Fuzzing the history loader for ${seconds}s"
"$out/fuzz_history_loader" -max_total_time="$seconds" -max_len=200000 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/corpus"

echo "Fuzzing the results reader for ${seconds}s"
"$out/fuzz_results_reader" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/results-corpus"
