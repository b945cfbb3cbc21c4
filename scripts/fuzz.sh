#!/usr/bin/env bash
# Builds the history loader fuzz target with libFuzzer, ASan and UBSan and runs it for
# FUZZ_SECONDS (default 60) from a seed corpus made of the delivered image.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
mkdir -p "$out/corpus" "$out/artifacts"

# The seed image comes from the data tool; build it without the rest of the program.
clang++ -std=c++20 -O1 -g -Isrc -DSORTAVAL_DATADIR='"/nonexistent"' \
  tools/sortaval-data/*.cpp src/history/DrawHistory.cpp src/history/HistoryStore.cpp \
  src/history/Calendar.cpp -o "$out/sortaval-data"
"$out/sortaval-data" import data/history.csv "$out/corpus/delivered.dat"
rm -f "$out/corpus/delivered.dat.bak"
head -c 2502 "$out/corpus/delivered.dat" >"$out/corpus/truncated.dat"

clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -Isrc \
  tests/fuzz/fuzz_history_loader.cpp src/history/DrawHistory.cpp -o "$out/fuzz_history_loader"

echo "Fuzzing the history loader for ${seconds}s"
"$out/fuzz_history_loader" -max_total_time="$seconds" -max_len=200000 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/corpus"
