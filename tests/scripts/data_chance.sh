#!/usr/bin/env bash
# The data tool's chance, backtest and tickets: their figures on the delivered history in each
# form, their pictures written whole, and bad input refused with a clear message, the right
# exit code and nothing written.
set -euo pipefail
build=$1
tool="$build/sortaval-data"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/xdg"
fail() { echo "FAIL: $*" >&2; exit 1; }
image="$build/history.dat"

# chance: the fourteen tests, the delivered history's frequency statistic, the verdict; the
# same seed gives the same figures.
json=$("$tool" chance "$image" --simulations 200 --format json)
grep -q '^{"draws": 699, "latest": "1997-02-19", "simulations": 200, "tests": \[$' <<<"$json" || fail "chance json head: $json"
grep -q '{"name": "frequency", "draws": 699, "statistic": 47.2436, "df": 43, "p": 0.3034, "p_simulated": ' <<<"$json" ||
  fail "chance frequency: $json"
for name in frequency_past_2_years frequency_past_year frequency_past_6_months frequency_past_3_months \
  frequency_past_6_weeks gaps repeats repeats_4_or_more pairs sums sums_spread odd low; do
  grep -q "{\"name\": \"$name\"" <<<"$json" || fail "chance has no $name"
done
grep -q '"name": "repeats", .*"mean": 0.8668, "expected": 0.8182' <<<"$json" || fail "repeats mean"
grep -q '"name": "pairs", "draws": 699, "statistic": [0-9.]*, "df": null, "p": null, ' <<<"$json" || fail "pairs: $json"
grep -q '], "verdict": "No test finds these draws unlike fair draws: the smallest p-value after the Holm correction is .*; one of 14 tests below 0.05' <<<"$json" ||
  fail "verdict: $json"
[ "$("$tool" chance "$image" --simulations 200 --format json)" = "$json" ] || fail "chance is not reproducible"
[ "$("$tool" chance "$image" --simulations 200 --seed 2 --format json)" != "$json" ] || fail "the seed changes nothing"
csv=$("$tool" chance "$image" --simulations 50 --format csv)
[ "$(wc -l <<<"$csv")" = 16 ] || fail "chance csv lines: $csv"
grep -q '^frequency,699,1997-02-19,47.2436,43,0.3034,' <<<"$csv" || fail "chance csv: $csv"
text=$("$tool" chance "$image")
[ "$(head -1 <<<"$text")" = "699 draws to 1997-02-19, against 1000 simulated fair histories (seed 1)" ] || fail "chance text: $text"
grep -q '^frequency  *699  *47.24  *43  *0.3034 ' <<<"$text" || fail "chance text: $text"
grep -q '^    most frequent pair 25 and 44 (23 times; fair 11.08)$' <<<"$text" || fail "chance text pairs: $text"
grep -q '^    numbers of the draw before: mean 0.8668, fair 0.8182$' <<<"$text" || fail "chance text repeats: $text"
# As of an earlier draw: the draws up to it.
"$tool" chance "$image" --at 1992-06-06 --simulations 10 --format json | grep -q '^{"draws": 208, "latest": "1992-06-06"' ||
  fail "chance --at"

# backtest: 491 draws from draw 208, six rules, a hit for every tested draw.
json=$("$tool" backtest "$image" --format json)
grep -q '^{"from": 208, "draws_tested": 491, "expected_hits": 0.8182, "rules": \[$' <<<"$json" || fail "backtest head: $json"
[ "$(grep -c '"rule": ' <<<"$json")" = 6 ] || fail "backtest rules"
for from in 1997-02-19:"1 draw" 1997-02-15:"2 draws"; do
  "$tool" backtest "$image" --from "${from%%:*}" | head -n 1 | grep -q "^backtest of ${from#*:}, " ||
    fail "backtest --from ${from%%:*}: $("$tool" backtest "$image" --from "${from%%:*}" | head -n 1)"
done
grep -q '"mean_hits": 0.8269, "ci_low": 0.7570, "ci_high": 0.8968, "z": 0.2440, "p": 0.8072, ' <<<"$(grep '"rule": "hot"' <<<"$json")" ||
  fail "backtest json figures: $json"
hits=$(grep '"rule": "overdue"' <<<"$json" | sed 's/.*"hits": \[\([^]]*\)\].*/\1/' | tr -d ' ' | tr ',' '\n' | wc -l)
[ "$hits" = 491 ] || fail "backtest hits: $hits"
grep -q '"tickets": {"0": [0-9]*, "1": [0-9]*, "2": [0-9]*, "3": [0-9]*, "4": [0-9]*, "5": [0-9]*, "6": [0-9]*}, "expected_tickets": {"0": 192.0222' <<<"$json" ||
  fail "backtest tickets: $json"
csv=$("$tool" backtest "$image" --rule cold --rule hot --rule cold --from 1996-01-03 --format csv)
[ "$(cut -d, -f1-3 <<<"$csv")" = "rule,from,draws_tested
cold,580,119
hot,580,119" ] || fail "backtest --rule --from: $csv"
"$tool" backtest "$image" --rule hot --format csv | cut -d, -f1-23 | grep -qx \
  'hot,208,491,0.8182,0.8269,0.7570,0.8968,0.2440,0.8072,191,210,77,10,3,0,0,192.0222,209.4787,77.0142,11.7355,0.7335,0.0159,0.0001' ||
  fail "backtest csv figures"
text=$("$tool" backtest "$image")
[ "$(head -1 <<<"$text")" = "backtest of 491 draws, draw 208 of 1992-06-10 to 1997-02-19: six numbers a rule from the ratings as of the draw before; a fair ticket hits 0.8182" ] ||
  fail "backtest text: $text"
grep -q '^hot  *0.8269   0.7570..0.8968     0.24   0.8072  191 210 77 10 3 0 0$' <<<"$text" || fail "backtest text: $text"
grep -q '^fair  *0.8182  *192.0 209.5 77.0 11.7 0.7 0.0 0.0$' <<<"$text" || fail "backtest text fair: $text"

# tickets: the wins of a ticket over a span of dates.
json=$("$tool" tickets "$image" 6 5 4 3 2 1 --from 1996-01-03 --to 1996-12-28 --format json)
grep -q '"numbers": \[1, 2, 3, 4, 5, 6\], "draws": 104, "matches": {"3": 4, "4": 0, "5": 0, "6": 0}, "expected": {"3": 2.485728' <<<"$json" ||
  fail "tickets json: $json"
grep -q '"wins": \[{"index": 607, "date": "1996-04-06", "numbers": \[1, 4, 6, 17, 28, 34\], "matched": \[1, 4, 6\]}, {"index": 651, ' <<<"$json" ||
  fail "tickets win: $json"
# Dates day first.
[ "$("$tool" tickets "$image" 6 5 4 3 2 1 --from 03/01/1996 --to 28/12/1996 --day-first --format json)" = "$json" ] ||
  fail "tickets --day-first"
[ "$("$tool" tickets "$image" 6 5 4 3 2 1 --from 01/03/1996 --to 12/28/1996 --month-first --format json)" = "$json" ] ||
  fail "tickets --month-first"
"$tool" backtest "$image" --from 10/06/1992 --day-first --rule hot --format csv | grep -q '^hot,208,491,' || fail "backtest --day-first"
"$tool" chance "$image" --at 06/06/1992 --day-first --simulations 5 --format csv | grep -q '^frequency,208,1992-06-06,' ||
  fail "chance --day-first"
[ "$("$tool" tickets "$image" 1 2 3 4 5 6 --to 1990-12-22 --format csv)" = "numbers,draws,matches_3,matches_4,matches_5,matches_6,expected_3,expected_4,expected_5,expected_6,wins
1 2 3 4 5 6,56,3,0,0,0,1.338469,0.083654,0.001809,0.000008,27 1990-08-04 1 3 6 30 37 39 / 1 3 6;36 1990-10-06 1 2 6 18 20 30 / 1 2 6;55 1990-12-22 2 5 6 8 26 33 / 2 5 6" ] ||
  fail "tickets csv"
text=$("$tool" tickets "$image" 1 2 3 4 5 6)
[ "$(sed -n 1,4p <<<"$text")" = "ticket 1 2 3 4 5 6: 699 draws, 1990-01-27 to 1997-02-19
  matches           3         4         5         6
  draws            16         0         0         0
  fair         16.707    1.0442   0.02258  0.000099" ] || fail "tickets text: $text"
grep -q '^  draw 27 of 1990-08-04: 1 3 6 30 37 39, matched 1 3 6$' <<<"$text" || fail "tickets text win: $text"
# Every JSON list ends without a comma after its last entry.
for command in "chance $image --simulations 5" "backtest $image" "tickets $image 1 2 3 4 5 6 --file $tmp/tickets.txt"; do
  printf '# two tickets\n1 2 3 4 5 6\n7,8;9 10 11 12\n' >"$tmp/tickets.txt"
  # shellcheck disable=SC2086
  "$tool" $command --format json >"$tmp/out.json"
  ! grep -q ',$' <(grep -B1 '^\]' "$tmp/out.json") || fail "$command: a comma before the end of a list"
  [ "$(tail -1 "$tmp/out.json" | cut -c1)" = "]" ] || fail "$command: $(tail -1 "$tmp/out.json")"
done
printf '# two tickets\n1 2 3 4 5 6\n7,8;9 10 11 12\n' >"$tmp/tickets.txt"
[ "$("$tool" tickets "$image" --file "$tmp/tickets.txt" --format csv | wc -l)" = 3 ] || fail "tickets file"

# The pictures: 640 x 480 PNGs, written under a hidden name and renamed, nothing else left.
mkdir "$tmp/pictures"
"$tool" chance "$image" --simulations 20 --plot "$tmp/pictures/chance.png" >/dev/null
"$tool" backtest "$image" --plot "$tmp/pictures/backtest.png" >/dev/null
# A picture written again is a new file, renamed over the old one.
before=$(stat -c %i "$tmp/pictures/backtest.png")
"$tool" backtest "$image" --plot "$tmp/pictures/backtest.png" >/dev/null
[ "$(stat -c %i "$tmp/pictures/backtest.png")" != "$before" ] || fail "the picture was written in place"
for p in chance backtest; do
  file "$tmp/pictures/$p.png" | grep -q 'PNG image data, 640 x 480' || fail "$p picture: $(file "$tmp/pictures/$p.png")"
done
# A pipe is written directly.
mkfifo "$tmp/pictures/fifo"
# (cat gives up when the tool never opens the pipe.)
timeout 30 cat "$tmp/pictures/fifo" >"$tmp/piped" &
"$tool" backtest "$image" --plot "$tmp/pictures/fifo" --rule due >/dev/null
wait
file "$tmp/piped" | grep -q 'PNG image data, 640 x 480' || fail "picture to a pipe"
rm "$tmp/pictures/fifo"
[ "$(ls -A "$tmp/pictures" | wc -l)" = 2 ] || fail "pictures left: $(ls -A "$tmp/pictures")"

# Bad input: the message, the exit code, nothing on standard output, no picture.
expect() {  # code message command...
  local code=$1 message=$2 status=0
  shift 2
  "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" = "$code" ] || fail "$* exits $status, not $code: $(cat "$tmp/err")"
  grep -qF -- "$message" "$tmp/err" || fail "$*: $(cat "$tmp/err")"
  [ ! -s "$tmp/out" ] || fail "$* printed: $(cat "$tmp/out")"
  [ ! -e "$tmp/bad.png" ] || fail "$* wrote a picture"
  [ -z "$(ls -A "$tmp" | grep '^\.')" ] || fail "$* left $(ls -A "$tmp")"
}
head -c 3000 "$image" >"$tmp/damaged.dat"
expect 1 "damaged.dat" "$tool" chance "$tmp/damaged.dat" --plot "$tmp/bad.png"
expect 1 "damaged.dat" "$tool" backtest "$tmp/damaged.dat" --plot "$tmp/bad.png"
expect 1 "damaged.dat" "$tool" tickets "$tmp/damaged.dat" 1 2 3 4 5 6
expect 1 "--from 1992-06-06: the ratings need the 208 draws before a tested draw; the earliest date is 1992-06-10 (draw 208)" \
  "$tool" backtest "$image" --from 1992-06-06 --plot "$tmp/bad.png"
expect 1 "--at 1992-06-03: the tests need at least the 208 draws up to the date; the earliest date is 1992-06-06" \
  "$tool" chance "$image" --at 1992-06-03 --plot "$tmp/bad.png"
expect 1 "is after the store's latest draw" "$tool" backtest "$image" --from 1997-02-22
expect 2 "--simulations 0: give a number of simulated histories, 1 to 100000" \
  "$tool" chance "$image" --simulations 0 --plot "$tmp/bad.png"
expect 2 "--simulations many" "$tool" chance "$image" --simulations many
expect 2 "--day-first and --month-first exclude each other" "$tool" tickets "$image" 1 2 3 4 5 6 --day-first --month-first
expect 2 "--rule warm: the rules are overdue, hot, cold, due, trend and random" "$tool" backtest "$image" --rule warm
expect 1 "cannot write $tmp/missing/bad.png" "$tool" chance "$image" --simulations 5 --plot "$tmp/missing/bad.png"
printf '1 2 3 4 5 6\n# a comment\n7 8 9 10 11 45\n12 13 14 15 16 17\n' >"$tmp/bad-tickets.txt"
expect 1 "$tmp/bad-tickets.txt:3:13: 45 is not a number of 1..44" "$tool" tickets "$image" --file "$tmp/bad-tickets.txt"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "tickets file: more than the problem: $(cat "$tmp/err")"
expect 1 "cannot open $tmp/none.txt" "$tool" tickets "$image" --file "$tmp/none.txt"
# Standard input is bounded as a file is: an endless one is refused, not read until memory ends.
expect 1 "standard input: the input has more than 16 MB, far more than a list of tickets" \
  "$tool" tickets "$image" --file - </dev/zero
while IFS='|' read -r words message; do
  # shellcheck disable=SC2086
  expect 2 "sortaval-data: tickets: $message" "$tool" tickets "$image" $words
  grep -q '^usage: ' "$tmp/err" || fail "tickets $words: no usage"
done <<'CASES'
1 2 3 4 5|a ticket is six numbers; this one has 5
1 2 3 4 5 6 7|a ticket is six numbers; this one has 7
0 1 2 3 4 5|0 is not a number of 1..44
1 2 3 4 5 45|45 is not a number of 1..44
1 2 3 4 5 1|1 is in the ticket twice
1 2 3 4 5 x|"x" is not a number of 1..44
CASES
expect 2 "give a ticket of six numbers, or --file FILE" "$tool" tickets "$image"
# Without IMAGE, the user's store; without a store, the reason.
expect 1 "there is no store at $XDG_DATA_HOME/sortaval/history.dat yet" "$tool" tickets 1 2 3 4 5 6
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$image" "$XDG_DATA_HOME/sortaval/history.dat"
[ "$("$tool" tickets 1 2 3 4 5 6 | head -1)" = "ticket 1 2 3 4 5 6: 699 draws, 1990-01-27 to 1997-02-19" ] || fail "tickets on the user's store"
"$tool" backtest --rule due --format csv | grep -q '^due,208,491,' || fail "backtest on the user's store"

# Help on standard output, with what the command takes.
for args in "chance --help|--simulations N" "backtest --help|--rule R" "tickets --help|--file FILE" "--help|sortaval-data tickets"; do
  IFS='|' read -r words want <<<"$args"
  # shellcheck disable=SC2086
  out=$("$tool" $words) || fail "$words: status $?"
  grep -qF -- "$want" <<<"$out" || fail "$words: $out"
done
echo "data chance ok"
