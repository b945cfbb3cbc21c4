#!/usr/bin/env bash
# The data tool: export and import round-trip the delivered history; bad tables and images are
# refused with the line or the problem named.
set -euo pipefail
build=$1
source=$2
tool="$build/sortaval-data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Export of the built image is the delivered table, byte for byte; import gives the image back.
"$tool" export "$build/history.dat" >"$tmp/out.csv"
cmp "$tmp/out.csv" "$source/data/history.csv" || fail "export differs from data/history.csv"
"$tool" export "$build/history.dat" "$tmp/file.csv"
cmp "$tmp/file.csv" "$source/data/history.csv" || fail "export to a file differs"
"$tool" import "$tmp/out.csv" "$tmp/history.dat"
cmp "$tmp/history.dat" "$build/history.dat" || fail "import of the export differs"
[ "$(stat -c %s "$tmp/history.dat")" = 5448 ] || fail "image size"
[ "$(od -An -tu1 -N6 "$tmp/history.dat" | tr -s ' ')" = " 75 3 18 22 28 36" ] || fail "header"

out=$("$tool" check "$tmp/history.dat")
[ "$out" = "$tmp/history.dat: 699 draws, 1990-01-27 to 1997-02-19; latest in ring slot 75 after 3 turns of the ring" ] ||
  fail "check: $out"

# Rows without dates, no header line, CRLF line ends: the same image.
tail -n +2 "$source/data/history.csv" | cut -d, -f1,3- | sed 's/$/\r/' >"$tmp/nodates.csv"
"$tool" import "$tmp/nodates.csv" "$tmp/nodates.dat"
cmp "$tmp/nodates.dat" "$build/history.dat" || fail "import without dates differs"

# A bad row is refused naming the file, the line and the problem; the image stays as it was.
expect_refused() {  # line-number sed-expression expected-message
  sed "$2" "$source/data/history.csv" >"$tmp/bad.csv"
  cp "$build/history.dat" "$tmp/keep.dat"
  if "$tool" import "$tmp/bad.csv" "$tmp/keep.dat" 2>"$tmp/err"; then fail "accepted: $2"; fi
  grep -qF "sortaval-data: $tmp/bad.csv:$1: $3" "$tmp/err" || fail "message for $2: $(cat "$tmp/err")"
  cmp "$tmp/keep.dat" "$build/history.dat" || fail "image changed by a refused import"
}
expect_refused 13 '13s/.*/11,1990-04-14,3,3,9,20,30,40/' "the number 3 appears twice"
expect_refused 13 '13s/.*/11,1990-04-14,3,9,4,20,30,40/' "the numbers are not in ascending order (9 before 4); write them smallest first"
expect_refused 5 '5s/.*/3,1990-02-17,0,11,15,16,24,34/' "number 1 is 0, outside 1..44"
expect_refused 5 '5s/.*/3,1990-02-17,8,11,15,16,24,45/' "number 6 is 45, outside 1..44"
expect_refused 5 '5s/.*/3,1990-02-17,8,11,15,16,24,x/' 'number 6 "x" is not a whole number'
expect_refused 5 '5s/.*/3,1990-02-18,8,11,15,16,24,34/' 'the date "1990-02-18" is not the date of draw 3, Saturday 1990-02-17'
expect_refused 6 '6d' "the index is 5, expected 4 (indices run 0, 1, 2, ... without gaps)"
expect_refused 7 '7s/$/,1/' "expected index,date,n1,n2,n3,n4,n5,n6 or index,n1,n2,n3,n4,n5,n6, found 9 fields"

head -n 200 "$source/data/history.csv" >"$tmp/short.csv"
if "$tool" import "$tmp/short.csv" "$tmp/short.dat" 2>"$tmp/err"; then fail "short history accepted"; fi
grep -qF "$tmp/short.csv: 199 draws; a history needs at least 208" "$tmp/err" || fail "short: $(cat "$tmp/err")"
[ ! -e "$tmp/short.dat" ] || fail "image written for a refused import"

# A damaged image is refused by check and export.
cp "$build/history.dat" "$tmp/damaged.dat"
printf '\x00' | dd of="$tmp/damaged.dat" bs=1 seek=$((6 * (209 + 12))) conv=notrunc status=none
if "$tool" check "$tmp/damaged.dat" 2>"$tmp/err"; then fail "damaged image passed check"; fi
grep -qF "$tmp/damaged.dat: archive entry 12 is not six different numbers 1..44 in ascending order" "$tmp/err" ||
  fail "check message: $(cat "$tmp/err")"
if "$tool" export "$tmp/damaged.dat" >/dev/null 2>&1; then fail "damaged image exported"; fi

# Wrong arguments: usage and status 2.
for args in "" "import" "import a" "export" "check" "frobnicate x" "check a b"; do
  set +e
  # shellcheck disable=SC2086
  "$tool" $args >/dev/null 2>"$tmp/err"
  status=$?
  set -e
  [ "$status" = 2 ] || fail "status $status for '$args'"
  grep -q '^usage: sortaval-data import CSV IMAGE' "$tmp/err" || fail "usage for '$args'"
done
echo "data tool: ok"
