#!/usr/bin/env bash
# Builds the fuzz targets (CMake option SORTAVAL_FUZZ: clang, libFuzzer, ASan and UBSan) in
# FUZZ_BUILD (default build-fuzz) and runs each for FUZZ_SECONDS (default 60): the history
# loader from a seed corpus made of the delivered image, the results reader from the
# results-file fixtures of the tests, the workbook reader from the workbook fixtures and their
# XML parts (tests/fuzz/fuzz_workbook_reader.cpp says how it packs them), the JSON reader from
# JSON arrays of the first delivered draws.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${FUZZ_BUILD:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-$(nproc)}

# Asserts stay on; -O1 keeps the runs fast.
cmake -S . -B "$out" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DSORTAVAL_FUZZ=ON -DSORTAVAL_SDL=OFF -DSORTAVAL_TESTS=OFF \
  -DSORTAVAL_BENCH=OFF >/dev/null
cmake --build "$out" -j "$jobs" --target fuzz_history_loader fuzz_results_reader \
  fuzz_workbook_reader fuzz_json_reader history_image

mkdir -p "$out/corpus" "$out/results-corpus" "$out/artifacts"
cp "$out/history.dat" "$out/corpus/delivered.dat"
head -c 2502 "$out/corpus/delivered.dat" >"$out/corpus/truncated.dat"
cp tests/data/results/* "$out/results-corpus/"
head -n 40 data/history.csv >"$out/results-corpus/history-head.csv"
# The workbook target's first byte says what follows: 0 a file, 1..6 one XML part.
mkdir -p "$out/workbook-corpus" "$out/json-corpus"
python3 - "$out" <<'PY'
import csv, json, sys, zipfile, glob, os
out = sys.argv[1]
parts = {"xl/workbook.xml": 1, "xl/_rels/workbook.xml.rels": 2, "xl/styles.xml": 3,
         "xl/sharedStrings.xml": 4, "xl/worksheets/sheet2.xml": 5, "xl/worksheets/sheet1.xml": 5,
         "content.xml": 6}
for path in glob.glob("tests/data/workbooks/*.*s*"):
    name = os.path.basename(path)
    data = open(path, "rb").read()
    open(os.path.join(out, "workbook-corpus", name), "wb").write(b"\0" + data)
    if not zipfile.is_zipfile(path):
        continue
    with zipfile.ZipFile(path) as z:
        for entry, mode in parts.items():
            if entry in z.namelist() and z.getinfo(entry).file_size < 200000:
                seed = z.read(entry)[:60000]
                open(os.path.join(out, "workbook-corpus", name + "-" + str(mode)), "wb").write(bytes([mode]) + seed)
rows = list(csv.reader(open("data/history.csv")))[1:30]
draws = [{"drawDate": r[1], "numbers": [int(n) for n in r[2:8]]} for r in rows]
json.dump(draws, open(os.path.join(out, "json-corpus", "array.json"), "w"))
json.dump({"draws": [{"date": r[1] + "T20:00:00Z", **{"n%d" % k: int(r[k + 1]) for k in range(1, 7)}}
                     for r in rows]}, open(os.path.join(out, "json-corpus", "object.json"), "w"), indent=1)
PY

echo "Fuzzing the history loader for ${seconds}s"
"$out/fuzz_history_loader" -max_total_time="$seconds" -max_len=200000 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/corpus"

echo "Fuzzing the results reader for ${seconds}s"
"$out/fuzz_results_reader" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/results-corpus"

echo "Fuzzing the workbook reader (ZIP and XML) for ${seconds}s"
"$out/fuzz_workbook_reader" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
  -rss_limit_mb=2048 -artifact_prefix="$out/artifacts/" "$out/workbook-corpus"

echo "Fuzzing the JSON reader for ${seconds}s"
"$out/fuzz_json_reader" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
  -artifact_prefix="$out/artifacts/" "$out/json-corpus"
