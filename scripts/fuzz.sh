#!/usr/bin/env bash
# Builds the fuzz targets of the history loader and of the results reader with libFuzzer, ASan
# and UBSan and runs each for FUZZ_SECONDS (default 60): the loader from a seed corpus made of
# the delivered image, the reader from the results-file fixtures of the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
mkdir -p "$out/corpus" "$out/artifacts"

# The seed image comes from the data tool; build it without the rest of the program.
cmake -DCSV=data/history.csv -DOUT="$out/DeliveredDraws.cpp" -P cmake/DeliveredDraws.cmake
clang++ -std=c++20 -O1 -g -Isrc -Itools/sortaval-data -DSORTAVAL_DATADIR='"/nonexistent"' \
  -DSORTAVAL_VERSION='"fuzz"' tools/sortaval-data/*.cpp src/history/*.cpp src/analyses/*.cpp \
  "$out/DeliveredDraws.cpp" -o "$out/sortaval-data"
"$out/sortaval-data" import data/history.csv "$out/corpus/delivered.dat"
rm -f "$out/corpus/delivered.dat.bak" "$out/corpus/delivered.dat.lock"
head -c 2502 "$out/corpus/delivered.dat" >"$out/corpus/truncated.dat"

clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -Isrc \
  tests/fuzz/fuzz_history_loader.cpp src/history/DrawHistory.cpp -o "$out/fuzz_history_loader"

echo "Fuzzing the history loader for ${seconds}s"
"$out/fuzz_history_loader" -max_total_time="$seconds" -max_len=200000 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/corpus"

mkdir -p "$out/results-corpus"
cp tests/data/results/* "$out/results-corpus/"
head -n 40 data/history.csv >"$out/results-corpus/history-head.csv"
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -Isrc \
  tests/fuzz/fuzz_results_reader.cpp src/history/ResultsFile.cpp src/history/Calendar.cpp \
  src/history/DrawHistory.cpp -o "$out/fuzz_results_reader"

echo "Fuzzing the results reader for ${seconds}s"
"$out/fuzz_results_reader" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/results-corpus"
