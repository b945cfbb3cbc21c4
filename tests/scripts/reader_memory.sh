#!/usr/bin/env bash
# The results reader's memory follows the draws, not the lines: 60 MB of line ends, as a file
# and on standard input, and a line of 60 MB of separators, are refused with a message by a
# data tool whose address space is held to 150 MB, as are a JSON array of 60 MB and a sheet of
# a million empty rows; so is a script line without an end, and an
# allocation that fails anyway is a message, not an abort.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tool="$build/sortaval-data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

head -c $((60 << 20)) /dev/zero | tr '\0' '\n' >"$tmp/newlines.csv"
head -c $((60 << 20)) /dev/zero | tr '\0' ',' >"$tmp/commas.csv"
# Runs the command in an address space of KB kilobytes; the bound of its time is outside the
# limited shell, so that the limit holds the command alone.
inSpace() {  # KB COMMAND...
  bounded bash -c 'ulimit -v "$0" && exec "$@"' "$@"
}
refusedIn150MB() {  # expected-message command...
  expectRunLines 1 "$1" inSpace $((150 << 10)) "${@:2}"
  [ ! -e "$tmp/x.dat" ] || fail "an image made by ${*:2}"
}
refusedIn150MB "$tmp/newlines.csv: the file holds no draws" "$tool" import "$tmp/newlines.csv" "$tmp/x.dat"
refusedIn150MB "standard input: the file holds no draws" "$tool" import - "$tmp/x.dat" <"$tmp/newlines.csv"
refusedIn150MB "$tmp/commas.csv:1:1001: the line has more than 1000 fields; a results file has a few columns" \
  "$tool" import "$tmp/commas.csv" "$tmp/x.dat"
# JSON is read as a stream of events, never as a document: 60 MB of zeros in an array, and of
# empty objects; a workbook's million empty rows are counted, never made.
{ printf '['; head -c $((30 << 20)) /dev/zero | sed 's/\x0/0,/g'; printf '0]'; } >"$tmp/zeros.json"
{ printf '['; head -c $((20 << 20)) /dev/zero | sed 's/\x0/{},/g'; printf '{}]'; } >"$tmp/objects.json"
refusedIn150MB "$tmp/zeros.json:1:3: element 1 of the array is not an object; each must be a draw with its date and numbers, such as {\"date\": \"1997-02-19\", \"numbers\": [10, 11, 18, 22, 28, 36]}" \
  "$tool" import "$tmp/zeros.json" "$tmp/x.dat"
refusedIn150MB "$tmp/objects.json:1:786434: the array holds more than 262144 objects, far more than the 32767 draws a store can hold" \
  "$tool" import "$tmp/objects.json" "$tmp/x.dat"
expectStatus 0 inSpace $((150 << 10)) "$tool" import "$(dirname "$0")/../data/workbooks/libreoffice_two_sheets.ods" "$tmp/x.dat"

# The runner reads a script line up to a limit: a line of 1 GB without an end is refused at
# once, without a copy of it on standard error.
headless="$build/sortaval-headless"
cp "$build/history.dat" "$tmp/runner.dat"
expectRunExactly 1 "line 1: the line has more than 8192 characters" \
  inSpace $((150 << 10)) "$headless" --history "$tmp/runner.dat" < <(head -c 1G /dev/zero)
# An allocation that fails is a message and status 1, never an abort: the runner in the
# smallest address space it starts in (in steps of 500 kB) has no room for its screens.
for kb in $(seq 4000 500 60000); do inSpace "$kb" "$headless" --version >/dev/null 2>&1 && break; done
expectRunExactly 1 "sortaval-headless: out of memory" inSpace "$kb" "$headless" --history "$tmp/runner.dat" \
  < <(printf 'button "Regression Analyses"\nstate\n')
cmp -s "$tmp/runner.dat" "$build/history.dat" || fail "the store changed"
# tickets keeps the counts of each ticket and writes its wins as it goes: 100,000 tickets
# (220 MB of text) are checked in the same 150 MB. The address space its threads reserve
# whatever they use (a stack each, a malloc arena each) is held small, so that the limit
# measures what the work keeps; where even so no more threads fit, those made do the work.
awk 'BEGIN { srand(1); for (t = 0; t < 100000; t++) { n = 0; delete seen
  while (n < 6) { x = int(rand() * 44) + 1; if (!(x in seen)) { seen[x] = 1; n++ } }
  line = ""; for (x = 1; x <= 44; x++) if (x in seen) line = line " " x; print substr(line, 2) } }' >"$tmp/tickets.txt"
expectRunExactly 0 "" bounded bash -c 'ulimit -v $((150 << 10)) -s 1024 && MALLOC_ARENA_MAX=2 exec "$@"' _ \
  "$tool" tickets "$build/history.dat" --file "$tmp/tickets.txt"
[ "$(grep -c 'This ticket' "$tmp/out")" = 100000 ] || fail "100,000 tickets in 150 MB: $(head -c 300 "$tmp/out")"
# With the threads' reservations as they come, the threads that do not fit are not made: the
# counts all the same, never an abort.
expectRunExactly 0 "" inSpace $((150 << 10)) "$tool" tickets "$build/history.dat" --file "$tmp/tickets.txt" --format csv
[ "$(wc -l <"$tmp/out")" = 100001 ] || fail "100,000 tickets' counts in 150 MB: $(wc -l <"$tmp/out") lines"
echo "reader memory: ok"
