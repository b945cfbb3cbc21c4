#!/usr/bin/env bash
# The results reader's memory follows the draws, not the lines: 60 MB of line ends, as a file
# and on standard input, and a line of 60 MB of separators, are refused with a message by a
# data tool whose address space is held to 150 MB.
set -euo pipefail
build=$1
tool="$build/sortaval-data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

head -c $((60 << 20)) /dev/zero | tr '\0' '\n' >"$tmp/newlines.csv"
head -c $((60 << 20)) /dev/zero | tr '\0' ',' >"$tmp/commas.csv"
bounded() {  # expected-message command...
  local message=$1
  shift
  set +e
  (ulimit -v $((150 << 10)) && "$@") >"$tmp/out" 2>"$tmp/err"
  local status=$?
  set -e
  [ "$status" = 1 ] || fail "status $status for $*: $(head -c 300 "$tmp/err")"
  grep -qxF "$message" "$tmp/err" || fail "message for $*: $(head -c 300 "$tmp/err")"
  [ ! -e "$tmp/x.dat" ] || fail "an image made by $*"
}
bounded "$tmp/newlines.csv: the file holds no draws" "$tool" import "$tmp/newlines.csv" "$tmp/x.dat"
bounded "standard input: the file holds no draws" "$tool" import - "$tmp/x.dat" <"$tmp/newlines.csv"
bounded "$tmp/commas.csv:1:1001: the line has more than 1000 fields; a results file has a few columns" \
  "$tool" import "$tmp/commas.csv" "$tmp/x.dat"
echo "reader memory: ok"
