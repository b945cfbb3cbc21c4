#!/usr/bin/env bash
# The data tool's append: new draws after the store's latest are added, draws the store holds
# are skipped when they agree; disagreements, gaps, days without a draw, a held store and a full
# store are refused with the store left byte for byte as it was.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tool() { bounded "$build/sortaval-data" "$@"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/xdg"

store="$tmp/history.dat"
fresh() { cp "$build/history.dat" "$store"; rm -f "$store.bak"; }

# The twelve draws after the delivered ones, Saturday 1997-02-22 to Wednesday 1997-04-02, as a
# results site lists them (newest first, month-first dates, numbers in the order drawn), with
# the store's last two draws repeated at the end.
numbers=("5 44 23 1 17 30" "2 9 41 40 13 27" "33 6 12 21 38 19" "14 3 25 42 8 35" "29 16 39 4 11 24" "31 7 43 20 36 10"
  "18 26 1 34 22 15" "9 28 44 5 37 40" "12 30 2 19 41 6" "23 13 38 27 3 32" "42 8 17 21 44 1" "36 25 14 29 11 7")
{
  echo "Draw Date,Winning Numbers,Bonus"
  day=$(date -d 1997-02-22 +%s)
  lines=()
  for i in "${!numbers[@]}"; do
    lines+=("$(date -u -d "@$day" +%m/%d/%Y),${numbers[$i]},7")
    if ((i % 2 == 0)); then day=$((day + 4 * 86400)); else day=$((day + 3 * 86400)); fi
  done
  for ((i = ${#lines[@]} - 1; i >= 0; i--)); do echo "${lines[$i]}"; done
  echo "02/19/1997,36 28 22 18 11 10,1"
  echo "02/15/1997,7 12 19 37 40 43,2"
} >"$tmp/new.csv"

expect_refused() {  # file message... : exit 1, each message on standard error, store unchanged
  local file=$1
  shift
  expectRunLines 1 "$(printf '%s\n' "$@")" tool append "$file" "$store"
  cmp "$store" "$build/history.dat" || fail "store changed by a refused append of $file"
  [ ! -e "$store.bak" ] || fail "backup made by a refused append"
}

# A dry run says what would change and writes nothing.
fresh
out=$(tool append "$tmp/new.csv" "$store" --dry-run)
[ "$(echo "$out" | head -1)" = "would add 12 draws, 1997-02-22 to 1997-04-02; the store would then hold 711 draws (nothing written)" ] ||
  fail "dry run: $out"
cmp "$store" "$build/history.dat" || fail "dry run changed the store"

# The append: two draws skipped, twelve added.
out=$(tool append "$tmp/new.csv" "$store")
expected='added 12 draws, 1997-02-22 to 1997-04-02; the store now holds 711 draws
skipped 2 draws the store already holds
ignored the column "Bonus"'
[ "$out" = "$expected" ] || fail "append summary: $out"
cmp "$store.bak" "$build/history.dat" || fail "the previous store is not kept as .bak"
[ "$(tool check "$store" | sed -n 1p | cut -d' ' -f2)" = 711 ] || fail "not 711 draws"
tool export "$store" >"$tmp/after.csv"
tool export "$build/history.dat" >"$tmp/before.csv"
head -n 700 "$tmp/after.csv" | cmp - "$tmp/before.csv" || fail "the stored draws changed"
[ "$(sed -n 701p "$tmp/after.csv")" = "699,1997-02-22,1,5,17,23,30,44" ] || fail "draw 699: $(sed -n 701p "$tmp/after.csv")"
[ "$(tail -n 1 "$tmp/after.csv")" = "710,1997-04-02,7,11,14,25,29,36" ] || fail "draw 710: $(tail -n 1 "$tmp/after.csv")"
# The same file again adds nothing and writes nothing.
cp "$store" "$tmp/711.dat"
out=$(tool append "$tmp/new.csv" "$store")
[ "$(echo "$out" | head -1)" = "added 0 draws; the store already holds every draw in $tmp/new.csv (711 draws)" ] || fail "second append: $out"
cmp "$store" "$tmp/711.dat" || fail "an append of known draws wrote the store"

# Refused: a draw that disagrees with the store, a missing draw, a day without a draw.
fresh
sed 's|^02/19/1997,36 28 22 18 11 10|02/19/1997,36 28 22 18 11 9|' "$tmp/new.csv" >"$tmp/disagree.csv"
expect_refused "$tmp/disagree.csv" \
  "$tmp/disagree.csv:14:1: draw 698 of Wednesday 1997-02-19 is 10 11 18 22 28 36 in the store but 9 11 18 22 28 36 in this file"
grep -v '^02/22/1997' "$tmp/new.csv" >"$tmp/gap.csv"
expect_refused "$tmp/gap.csv" \
  "$tmp/gap.csv:12:1: the draw of Saturday 1997-02-22 is missing (between 1997-02-19 on line 13 and 1997-02-26 here)"
grep -v '^02/22/1997\|^02/19/1997\|^02/15/1997' "$tmp/new.csv" >"$tmp/late.csv"
expect_refused "$tmp/late.csv" \
  "$tmp/late.csv:12:1: the draw of Saturday 1997-02-22 is missing: the store ends with Wednesday 1997-02-19 and the first new draw in this file is Wednesday 1997-02-26"
sed 's|^03/01/1997,|03/02/1997,|' "$tmp/new.csv" >"$tmp/sunday.csv"
expect_refused "$tmp/sunday.csv" \
  "$tmp/sunday.csv:11:1: the date 1997-03-02 is not a draw day: draws are on Wednesdays and Saturdays"

# While the program runs on the store (the headless runner, waiting for its script), append
# and import are refused at once, naming the holder.
mkfifo "$tmp/script"
timeout -k 10 "$runBound" "$build/sortaval-headless" --history "$store" <"$tmp/script" >"$tmp/runner.out" 2>&1 &
bound=$!
exec 3>"$tmp/script"
# The runner answers once it holds the lock. (Probing the lock while it starts would take it
# for a moment, and the runner would rightly refuse the store.)
echo state >&3
waitUntil 300 test -s "$tmp/runner.out" || fail "the runner did not answer"
runner=$(pgrep -P "$bound")  # the runner itself, under its bound
if flock -n "$store.lock" true; then fail "the runner does not hold the store"; fi
for command in "append $tmp/new.csv $store" "import $tmp/new.csv $store --replace"; do
  # The holder is named by its command line, cut at 60 characters.
  words="sortaval-headless --history $store"
  [ ${#words} -le 60 ] || words="${words:0:57}..."
  # shellcheck disable=SC2086
  expectRunExactly 1 "sortaval-data: $store is in use by \"$words\" (process $runner); close it first." \
    timeout 2 "$build/sortaval-data" $command
  cmp "$store" "$build/history.dat" || fail "store changed while held"
done
exec 3>&-
wait "$bound"

# A store of 32,760 draws takes seven more, not ten.
seq 0 32759 | awk '{ printf "%d,%d,%d,%d,%d,%d,%d\n", $1, 1 + $1 % 39, 2 + $1 % 39, 3 + $1 % 39, 4 + $1 % 39, 5 + $1 % 39, 6 + $1 % 39 }' >"$tmp/full.csv"
tool import "$tmp/full.csv" "$tmp/full.dat" >/dev/null
cp "$tmp/full.dat" "$tmp/full-before.dat"
seq 32760 32769 | awk '{ printf "%d,1,2,3,4,5,6\n", $1 }' >"$tmp/more.csv"
expectRunLines 1 "$tmp/more.csv:8:1: the index 32767 is beyond the 32767 draws a store can hold" \
  tool append "$tmp/more.csv" "$tmp/full.dat"
cmp "$tmp/full.dat" "$tmp/full-before.dat" || fail "full store changed"
seq 32760 32766 | awk '{ printf "%d,1,2,3,4,5,6\n", $1 }' >"$tmp/last.csv"
tool append "$tmp/last.csv" "$tmp/full.dat" | grep -q "the store now holds 32767 draws" || fail "the last seven draws"
# An append whose save finds the disk full fails, and the store stays as it was (a small tmpfs in
# a private mount namespace, filled up).
mkdir -p "$tmp/small"
cp "$build/history.dat" "$tmp/small-before.dat"
TOOL=$build/sortaval-data NEW=$tmp/new.csv DIR=$tmp/small BEFORE=$tmp/small-before.dat bounded unshare -Urm bash -c '
  set -eu
  mount -t tmpfs -o size=64k tmpfs "$DIR"
  cp "$BEFORE" "$DIR/history.dat"
  dd if=/dev/zero of="$DIR/filler" bs=1k status=none 2>/dev/null || true
  if timeout 120 "$TOOL" append "$NEW" "$DIR/history.dat" >/dev/null 2>"$DIR.err"; then echo "append on a full disk succeeded"; exit 1; fi
  cmp "$DIR/history.dat" "$BEFORE" || { echo "store changed by a failed save"; exit 1; }
  [ ! -e "$DIR/history.dat.bak" ] || cmp "$DIR/history.dat.bak" "$BEFORE" || { echo "a wrong backup"; exit 1; }
  [ -z "$(ls "$DIR" | grep -v "^filler$\|^history.dat$\|^history.dat.bak$\|^history.dat.lock$")" ] ||
    { echo "left behind: $(ls "$DIR")"; exit 1; }
' || fail "append on a full disk"
grep -q "No space left on device" "$tmp/small.err" || fail "full disk: $(cat "$tmp/small.err")"

# Without IMAGE the append goes to the user's store.
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/history.dat"
tool append "$tmp/new.csv" | grep -qxF "added 12 draws, 1997-02-22 to 1997-04-02; the store now holds 711 draws" ||
  fail "append to the user's store"
cmp "$XDG_DATA_HOME/sortaval/history.dat" "$tmp/711.dat" || fail "the user's store after the append"
echo "data append: ok"
