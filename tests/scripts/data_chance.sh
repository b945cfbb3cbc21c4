#!/usr/bin/env bash
# The data tool's chance, backtest and tickets: their figures on the delivered history in each
# form, the reconstructed draws said where the figures are, their pictures written whole, and
# bad input refused with a clear message, the right exit code and nothing written. Every run
# of the tool is bounded, so that a hang fails the test instead of holding up the suite.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
sortaval_data="$build/sortaval-data"
tool() { bounded "$sortaval_data" "$@"; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_DATA_HOME="$tmp/xdg"
image="$build/history.dat"

# chance: the fourteen tests, the delivered history's frequency statistic, the verdict; the
# same seed gives the same figures.
json=$(tool chance "$image" --simulations 300 --format json)
grep -q '^{"draws": 699, "latest": "1997-02-19", "simulations": 300, "seed": 1, "reconstructed_draws": 690, "tests": \[$' <<<"$json" || fail "chance json head: $json"
grep -q '{"name": "frequency", "words": "How often each number is drawn", "draws": 699, "statistic": 47.2436, "df": 43, "p": 0.3034, "p_simulated": ' <<<"$json" ||
  fail "chance frequency: $json"
for name in frequency_past_2_years frequency_past_year frequency_past_6_months frequency_past_3_months \
  frequency_past_6_weeks gaps repeats repeats_4_or_more pairs sums sums_spread odd low; do
  grep -q "{\"name\": \"$name\"" <<<"$json" || fail "chance has no $name"
done
grep -q '"name": "repeats", .*"mean": 0.8668, "expected": 0.8182' <<<"$json" || fail "repeats mean"
grep -q '"name": "pairs", "words": "[^"]*", "draws": 699, "statistic": [0-9.]*, "df": null, "p": null, ' <<<"$json" || fail "pairs: $json"
# The new tests: the draws repeating 4 or more numbers (4, p exact), the sums' spread.
grep -q '"name": "repeats_4_or_more", "words": "Draws repeating 4 or more numbers of the draw before", "draws": 699, "statistic": 4.0000, "df": null, "p": 0.02316, .*"expected": 1.0653}' <<<"$json" ||
  fail "repeats_4_or_more: $json"
grep -q '"name": "sums_spread", "words": "How widely the sums spread", "draws": 699, "statistic": 817.4797, "df": null, "p": null, .*"expected": 855.0000}' <<<"$json" ||
  fail "sums_spread: $json"
grep -q '"name": "sums", "words": "Sums of the six numbers", "draws": 699, "statistic": 74.4454, "df": 92, "p": 0.9094' <<<"$json" || fail "sums: $json"
# The verdict quotes the Holm p-value of the test it names.
holm=$(bounded python3 -c 'import json,sys; t=json.load(sys.stdin)["tests"]; print("%.2g" % min(x["p_holm"] for x in t))' <<<"$json")
grep -q "the smallest p-value after the Holm correction is $holm, of " <<<"$json" || fail "verdict's p: $holm: $json"
grep -q '], "verdict": "No test finds these draws unlike fair draws: the smallest p-value after the Holm correction is .*; one of 14 tests below 0.05' <<<"$json" ||
  fail "verdict: $json"
[ "$(tool chance "$image" --simulations 300 --format json)" = "$json" ] || fail "chance is not reproducible"
[ "$(tool chance "$image" --simulations 300 --seed 2 --format json)" != "$json" ] || fail "the seed changes nothing"
csv=$(tool chance "$image" --simulations 300 --format csv)
[ "$(wc -l <<<"$csv")" = 16 ] || fail "chance csv lines: $csv"
grep -q '^frequency,699,1997-02-19,47.2436,43,0.3034,' <<<"$csv" || fail "chance csv: $csv"
# Degrees of freedom where a test has them, an empty cell where it has none.
[ "$(cut -d, -f1,5 <<<"$csv" | tr '\n' ' ')" = "test,df frequency,43 frequency_past_2_years,43 \
frequency_past_year,43 frequency_past_6_months,43 frequency_past_3_months,43 frequency_past_6_weeks,43 \
gaps,20 repeats,3 repeats_4_or_more, pairs, sums,92 sums_spread, odd,6 low,6 verdict, " ] ||
  fail "chance csv df: $(cut -d, -f1,5 <<<"$csv")"
grep -q '^pairs,.*,25,44,23,"Pairs of numbers drawn together",690,300,$' <<<"$csv" || fail "chance csv pairs: $csv"
grep -q '^verdict,699,1997-02-19,.*,690,300,"No test finds' <<<"$csv" || fail "chance csv verdict: $csv"
text=$(tool chance "$image")
[ "$(sed -n 1,2p <<<"$text")" = "699 draws to 1997-02-19, against 1000 simulated fair histories (seed 1)
690 of these 699 draws are reconstructed to agree with the figures this program is known to show, not the game's published results." ] || fail "chance text: $text"
grep -q '^    draws repeating 4 or more numbers of the draw before: 4, fair 1.07$' <<<"$text" || fail "chance text repeats 4: $text"
grep -q "^    the sums' standard deviation 28.59, fair 29.24$" <<<"$text" || fail "chance text spread: $text"
grep -q '^frequency  *699  *47.24  *43  *0.3034 ' <<<"$text" || fail "chance text: $text"
grep -q '^    most frequent pair 25 and 44 (23 times; fair 11.08)$' <<<"$text" || fail "chance text pairs: $text"
grep -q '^    numbers of the draw before: mean 0.8668, fair 0.8182$' <<<"$text" || fail "chance text repeats: $text"
# As of an earlier draw: the draws up to it.
grep -q '^{"draws": 208, "latest": "1992-06-06"' <<<"$(tool chance "$image" --at 1992-06-06 --simulations 300 --format json)" ||
  fail "chance --at"
# A date that is no draw day: the last draw on or before it.
grep -q '^{"draws": 208, "latest": "1992-06-06"' <<<"$(tool chance "$image" --at 1992-06-08 --simulations 300 --format json)" ||
  fail "chance --at a day without a draw"

# backtest: 491 draws from draw 208, six rules, a hit for every tested draw.
json=$(tool backtest "$image" --format json)
grep -q '^{"from": 208, "to": 698, "draws_tested": 491, "expected_hits": 0.8182, "reconstructed_draws": 488, "simulations": 200, "seed": 1, "fair_share": 0.[0-9]*, "band_width": [23].[0-9]*, "rules": \[$' <<<"$json" ||
  fail "backtest head: $json"
[ "$(grep -c '"rule": ' <<<"$json")" = 6 ] || fail "backtest rules"
# The JSON read whole: every rule with its 491 hits, its tickets with 0..6 hits adding up, the
# Holm p-values at least the raw ones, the verdict.
bounded python3 - "$json" <<'PY' || fail "backtest json: $json"
import json, sys
b = json.loads(sys.argv[1])
assert [r["rule"] for r in b["rules"]] == ["overdue", "hot", "cold", "due", "trend", "random"]
for r in b["rules"]:
    assert len(r["hits"]) == 491 and all(0 <= h <= 6 for h in r["hits"])
    assert sorted(r["tickets"]) == [str(k) for k in range(7)], r["tickets"]
    assert sorted(r["expected_tickets"]) == [str(k) for k in range(7)]
    assert sum(r["tickets"].values()) == 491
    assert all(r["tickets"][str(k)] == r["hits"].count(k) for k in range(7))
    assert abs(sum(r["hits"]) / 491 - r["mean_hits"]) < 1e-4
    assert 0 <= r["ci_low"] <= r["mean_hits"] <= r["ci_high"] <= 6
    assert r["p_holm"] >= r["p"]
assert abs(sum(b["rules"][0]["expected_tickets"].values()) - 491) < 1e-2
assert b["verdict"].startswith("No rule did measurably better or worse than a random ticket: the ")
assert "; among six rules one this far from fair happens in " in b["verdict"]
PY
for from in 1997-02-19:"1 draw" 1997-02-15:"2 draws"; do
  first=$(head -n 1 <<<"$(tool backtest "$image" --from "${from%%:*}" --simulations 100)")
  grep -q "^backtest of ${from#*:}, " <<<"$first" || fail "backtest --from ${from%%:*}: $first"
done
grep -q '"mean_hits": 0.8269, "ci_low": 0.7570, "ci_high": 0.8968, "z": 0.2440, "p": 0.8072, ' <<<"$(grep '"rule": "hot"' <<<"$json")" ||
  fail "backtest json figures: $json"
csv=$(tool backtest "$image" --rule cold --rule hot --rule cold --from 1996-01-03 --simulations 100 --format csv)
[ "$(cut -d, -f1-3 <<<"$csv")" = "rule,from,draws_tested
cold,580,119
hot,580,119" ] || fail "backtest --rule --from: $csv"
# --from and --to need not be draw days; --to ends the draws tested.
[ "$(tool backtest "$image" --rule hot --from 1996-01-01 --to 1996-12-31 --simulations 100 --format csv | cut -d, -f1-3,25-27)" = "rule,from,draws_tested,to,reconstructed_draws,simulations
hot,580,104,683,104,100" ] || fail "backtest --from --to: $(tool backtest "$image" --rule hot --from 1996-01-01 --to 1996-12-31 --simulations 100 --format csv)"
tool backtest "$image" --rule hot --simulations 100 --format csv | cut -d, -f1-24 | grep -qx \
  'hot,208,491,0.8182,0.8269,0.7570,0.8968,0.2440,0.8072,191,210,77,10,3,0,0,192.0222,209.4787,77.0142,11.7355,0.7335,0.0159,0.0001,0.8072' ||
  fail "backtest csv figures"
# --per-draw: one row a tested draw, a column a rule.
csv=$(tool backtest "$image" --rule hot --rule due --per-draw --simulations 100 --format csv)
[ "$(sed -n 1,2p <<<"$csv")" = "index,date,reconstructed,hot,due
208,1992-06-10,1,2,1" ] || fail "backtest --per-draw: $(head -3 <<<"$csv")"
[ "$(wc -l <<<"$csv")" = 492 ] || fail "backtest --per-draw rows"
[ "$(grep -c '^491,1995-02-25,0,' <<<"$csv")" = 1 ] || fail "backtest --per-draw: a published draw"
text=$(tool backtest "$image")
[ "$(sed -n 1,3p <<<"$text")" = "backtest of 491 draws, draw 208 of 1992-06-10 to 1997-02-19: six numbers a rule from the ratings as of the draw before; a fair ticket hits 0.8182
against 200 simulated fair histories (seed 1)
488 of these 491 draws are reconstructed to agree with the figures this program is known to show, not the game's published results." ] ||
  fail "backtest text: $text"
grep -q '^hot  *0.8269   0.7570..0.8968     0.24   0.8072        1  191 210 77 10 3 0 0$' <<<"$text" || fail "backtest text: $text"
grep -q '^fair  *0.8182  *192.0 209.5 77.0 11.7 0.7 0.0 0.0$' <<<"$text" || fail "backtest text fair: $text"
grep -q '^No rule did measurably better or worse than a random ticket: the worst, cold, got 0.75 hits a ticket against 0.82 (interval 0.68 to 0.82); among six rules one this far from fair happens in [0-9]* % of fair histories.$' <<<"$text" ||
  fail "backtest verdict: $text"
# The interval of one tested draw stays within 0..6.
tool backtest "$image" --from 1997-02-19 --simulations 100 --format csv | cut -d, -f6-7 | tail -n +2 | while IFS=, read -r low high; do
  awk -v l="$low" -v h="$high" 'BEGIN { exit !(l >= 0 && h <= 6) }' || fail "backtest interval $low..$high"
done

# tickets: the wins of a ticket over a span of dates.
json=$(tool tickets "$image" 6 5 4 3 2 1 --from 1996-01-03 --to 1996-12-28 --format json)
grep -q '"numbers": \[1, 2, 3, 4, 5, 6\], "draws": 104, "matches": {"3": 4, "4": 0, "5": 0, "6": 0}, "expected": {"3": 2.485728' <<<"$json" ||
  fail "tickets json: $json"
grep -q '"wins": \[{"index": 607, "date": "1996-04-06", "numbers": \[1, 4, 6, 17, 28, 34\], "matched": \[1, 4, 6\], "reconstructed": true}, {"index": 651, ' <<<"$json" ||
  fail "tickets win: $json"
# Dates day first.
[ "$(tool tickets "$image" 6 5 4 3 2 1 --from 03/01/1996 --to 28/12/1996 --day-first --format json)" = "$json" ] ||
  fail "tickets --day-first"
[ "$(tool tickets "$image" 6 5 4 3 2 1 --from 01/03/1996 --to 12/28/1996 --month-first --format json)" = "$json" ] ||
  fail "tickets --month-first"
grep -q '^hot,208,491,' <<<"$(tool backtest "$image" --from 10/06/1992 --day-first --rule hot --simulations 100 --format csv)" ||
  fail "backtest --day-first"
grep -q '^frequency,208,1992-06-06,' <<<"$(tool chance "$image" --at 06/06/1992 --day-first --simulations 300 --format csv)" ||
  fail "chance --day-first"
# CSV: one value a cell; one row a ticket, or with --wins one row a win.
csv=$(tool tickets "$image" 1 2 3 4 5 6 --to 1990-12-22 --format csv)
[ "$(cut -d, -f1-14,23-26,35-38,39,43 <<<"$csv")" = "n1,n2,n3,n4,n5,n6,from,to,draws,reconstructed_draws,matches_3,matches_4,matches_5,matches_6,or_more_3,or_more_4,or_more_5,or_more_6,p_or_more_3,p_or_more_4,p_or_more_5,p_or_more_6,usual_low_3,usual_high_3
1,2,3,4,5,6,1990-01-27,1990-12-22,56,50,3,0,0,0,3,0,0,0,0.1705,1,1,1,0,4" ] || fail "tickets csv: $csv"
# The fair figures, six decimals each: 56 draws times C(6,k) C(38,6-k) / C(44,6), and their sds.
[ "$(cut -d, -f15-22,27-34 <<<"$csv" | tail -n 1)" = "1.338469,0.083654,0.001809,0.000008,1.143013,0.289014,0.042529,0.002817,1.423940,0.085471,0.001817,0.000008,1.178021,0.292131,0.042622,0.002817" ] ||
  fail "tickets csv, the fair figures: $csv"
[ "$(tool tickets "$image" 1 2 3 4 5 6 --to 1990-12-22 --format csv --wins)" = "n1,n2,n3,n4,n5,n6,index,date,d1,d2,d3,d4,d5,d6,matches,matched_1,matched_2,matched_3,matched_4,matched_5,matched_6,reconstructed
1,2,3,4,5,6,27,1990-08-04,1,3,6,30,37,39,3,1,3,6,,,,1
1,2,3,4,5,6,36,1990-10-06,1,2,6,18,20,30,3,1,2,6,,,,1
1,2,3,4,5,6,55,1990-12-22,2,5,6,8,26,33,3,2,5,6,,,,1" ] || fail "tickets csv --wins"
text=$(tool tickets "$image" 1 2 3 4 5 6)
[ "$(sed -n 1,5p <<<"$text")" = "ticket 1 2 3 4 5 6: 699 draws, 1990-01-27 to 1997-02-19
690 of these 699 draws are reconstructed to agree with the figures this program is known to show, not the game's published results.
  matches             3         4         5         6
  draws              16         0         0         0
  fair           16.707    1.0442   0.02258  0.000099" ] || fail "tickets text: $text"
grep -q '^  draw 27 of 1990-08-04: 1 3 6 30 37 39, matched 1 3 6, reconstructed$' <<<"$text" || fail "tickets text win: $text"
grep -q '^  draw 491 of 1995-02-25: 12 16 22 29 32 39, matched 12 16 22$' <<<"$(tool tickets "$image" 12 16 22 1 2 3)" ||
  fail "tickets: a published draw marked reconstructed"
# The six most drawn numbers: 19 draws with 3 and 5 with 4 matches, and the sentence.
text=$(tool tickets "$image" 3 7 15 23 32 40)
grep -qx '  or more            24         5         0         0' <<<"$text" || fail "tickets or more: $text"
grep -qx '  This ticket matched 3 or more numbers in 24 draws; a ticket picked at random does so in 17.8 (most often 10 to 26). A ticket picked after looking at these draws does better by design, so this says nothing of the next draw.' <<<"$text" ||
  fail "tickets sentence: $text"
# The first draw is a bound like any other; a bound need not be a draw day.
[ "$(tool tickets "$image" 1 2 3 4 5 6 --from 1990-01-27 --to 1990-01-27 | head -1)" = "ticket 1 2 3 4 5 6: 1 draw, 1990-01-27 to 1990-01-27" ] ||
  fail "tickets --from the first draw: $(tool tickets "$image" 1 2 3 4 5 6 --from 1990-01-27 --to 1990-01-27 2>&1)"
[ "$(tool tickets "$image" 1 2 3 4 5 6 --from 1990-01-01 --to 1996-01-01 --format csv | cut -d, -f7-10 | tail -1)" = "1990-01-27,1995-12-30,580,573" ] ||
  fail "tickets --from --to days without a draw"
[ "$(tool tickets "$image" 1 2 3 4 5 6 --to 2030-01-01 --format csv | cut -d, -f8 | tail -1)" = "1997-02-19" ] || fail "tickets --to after the latest"
# Every JSON list ends without a comma after its last entry, and the JSON reads whole.
for command in "chance $image --simulations 300" "backtest $image --simulations 100" "tickets $image 1 2 3 4 5 6 --file $tmp/tickets.txt"; do
  printf '# two tickets\n1 2 3 4 5 6\n7,8;9 10 11 12\n' >"$tmp/tickets.txt"
  # shellcheck disable=SC2086
  tool $command --format json >"$tmp/out.json"
  ! grep -q ',$' <(grep -B1 '^\]' "$tmp/out.json") || fail "$command: a comma before the end of a list"
  [ "$(tail -1 "$tmp/out.json" | cut -c1)" = "]" ] || fail "$command: $(tail -1 "$tmp/out.json")"
  bounded python3 -c 'import json,sys; json.load(open(sys.argv[1]))' "$tmp/out.json" || fail "$command: not JSON"
done
bounded python3 - "$tmp/out.json" <<'PY' || fail "tickets json: $(cat "$tmp/out.json")"
import json, sys
t = json.load(open(sys.argv[1]))["tickets"]
assert [x["numbers"] for x in t] == [[1, 2, 3, 4, 5, 6], [1, 2, 3, 4, 5, 6], [7, 8, 9, 10, 11, 12]]
for x in t:
    assert x["reconstructed_draws"] == 690 and x["draws"] == 699
    for k in "3456":
        assert x["or_more"][k] == sum(x["matches"][j] for j in "3456" if j >= k)
        low, high = x["usual"][k]
        assert low <= int(x["expected_or_more"][k]) <= high
    assert len(x["wins"]) == x["or_more"]["3"]
    assert all(w["reconstructed"] == (w["index"] not in (0, 1, 2, 38, 39, 40, 491, 697, 698)) for w in x["wins"])
    assert x["sentence"].startswith("This ticket matched 3 or more numbers in ")
PY
printf '# two tickets\n1 2 3 4 5 6\n7,8;9 10 11 12\n' >"$tmp/tickets.txt"
[ "$(tool tickets "$image" --file "$tmp/tickets.txt" --format csv | wc -l)" = 3 ] || fail "tickets file"

# The pictures: 640 x 480 PNGs, written under a hidden name and renamed, nothing else left.
mkdir "$tmp/pictures"
tool chance "$image" --simulations 300 --plot "$tmp/pictures/chance.png" >/dev/null
tool backtest "$image" --simulations 100 --plot "$tmp/pictures/backtest.png" >/dev/null
# A picture written again is a new file, renamed over the old one.
before=$(stat -c %i "$tmp/pictures/backtest.png")
tool backtest "$image" --simulations 100 --plot "$tmp/pictures/backtest.png" >/dev/null
[ "$(stat -c %i "$tmp/pictures/backtest.png")" != "$before" ] || fail "the picture was written in place"
for p in chance backtest; do
  file "$tmp/pictures/$p.png" | grep -q 'PNG image data, 640 x 480' || fail "$p picture: $(file "$tmp/pictures/$p.png")"
done
# A pipe is written directly.
mkfifo "$tmp/pictures/fifo"
# (cat gives up when the tool never opens the pipe.)
timeout 30 cat "$tmp/pictures/fifo" >"$tmp/piped" &
tool backtest "$image" --simulations 100 --plot "$tmp/pictures/fifo" --rule due >/dev/null
wait
file "$tmp/piped" | grep -q 'PNG image data, 640 x 480' || fail "picture to a pipe"
rm "$tmp/pictures/fifo"
[ "$(ls -A "$tmp/pictures" | wc -l)" = 2 ] || fail "pictures left: $(ls -A "$tmp/pictures")"

# Bad input: the message, the exit code, nothing on standard output, no picture.
expect() {  # code message command...
  expectRun "$@"
  shift 2
  [ ! -s "$tmp/out" ] || fail "$* printed: $(cat "$tmp/out")"
  [ ! -e "$tmp/bad.png" ] || fail "$* wrote a picture"
  [ -z "$(ls -A "$tmp" | grep '^\.')" ] || fail "$* left $(ls -A "$tmp")"
}
head -c 3000 "$image" >"$tmp/damaged.dat"
expect 1 "damaged.dat" tool chance "$tmp/damaged.dat" --plot "$tmp/bad.png"
expect 1 "damaged.dat" tool backtest "$tmp/damaged.dat" --plot "$tmp/bad.png"
expect 1 "damaged.dat" tool tickets "$tmp/damaged.dat" 1 2 3 4 5 6
expect 1 "--from 1992-06-06: the ratings need the 208 draws before a tested draw; the earliest date is 1992-06-10 (draw 208)" \
  tool backtest "$image" --from 1992-06-06 --plot "$tmp/bad.png"
expect 1 "--at 1992-06-03: the tests need at least the 208 draws up to the date; the earliest date is 1992-06-06" \
  tool chance "$image" --at 1992-06-03 --plot "$tmp/bad.png"
expect 1 "is after the store's latest draw" tool backtest "$image" --from 1997-02-22
expect 2 "--simulations 0: give a number of simulated histories, 280 to 100000: with fewer, pairs and sums_spread could never pass the Holm correction" \
  tool chance "$image" --simulations 0 --plot "$tmp/bad.png"
expect 2 "--simulations 279: give a number of simulated histories, 280 to 100000" tool chance "$image" --simulations 279
expect 2 "--simulations 99: give a number of simulated histories, 100 to 100000" tool backtest "$image" --simulations 99
expect 2 "--simulations many" tool chance "$image" --simulations many
expect 2 "--simulations 100001: give a number of simulated histories, up to 100000" tool chance "$image" --simulations 100001
# A range that holds no draw names both its ends.
expect 1 "--from 1996-03-02 is after --to 1996-02-28" tool tickets "$image" 1 2 3 4 5 6 --from 1996-03-02 --to 1996-02-28
expect 1 "no draw from 1996-01-01 to 1996-01-02" tool tickets "$image" 1 2 3 4 5 6 --from 1996-01-01 --to 1996-01-02 --format csv
expect 1 "--from 1996-03-02 is after --to 1996-02-28" tool backtest "$image" --from 1996-03-02 --to 1996-02-28 --plot "$tmp/bad.png"
expect 1 "no draw from 1996-01-01 to 1996-01-02" tool backtest "$image" --from 1996-01-01 --to 1996-01-02 --plot "$tmp/bad.png"
expect 1 "--to 1990-01-20: the date 1990-01-20 is before the first draw, 1990-01-27" tool tickets "$image" 1 2 3 4 5 6 --to 1990-01-20
expect 1 "--from 1996-02-30: " tool tickets "$image" 1 2 3 4 5 6 --from 1996-02-30
expect 2 "--day-first and --month-first exclude each other" tool tickets "$image" 1 2 3 4 5 6 --day-first --month-first
expect 2 "--rule warm: the rules are overdue, hot, cold, due, trend and random" tool backtest "$image" --rule warm
expect 1 "cannot write $tmp/missing/bad.png" tool chance "$image" --simulations 300 --plot "$tmp/missing/bad.png"
printf '1 2 3 4 5 6\n# a comment\n7 8 9 10 11 45\n12 13 14 15 16 17\n' >"$tmp/bad-tickets.txt"
expect 1 "$tmp/bad-tickets.txt:3:13: 45 is not a number of 1..44" tool tickets "$image" --file "$tmp/bad-tickets.txt"
[ "$(wc -l <"$tmp/err")" = 1 ] || fail "tickets file: more than the problem: $(cat "$tmp/err")"
expect 1 "cannot open $tmp/none.txt" tool tickets "$image" --file "$tmp/none.txt"
# Standard input is bounded as a file is: an endless one is refused, not read until memory ends.
expect 1 "standard input: the input has more than 16 MB, far more than a list of tickets" \
  tool tickets "$image" --file - </dev/zero
while IFS='|' read -r words message; do
  # shellcheck disable=SC2086
  expect 2 "sortaval-data: tickets: $message" tool tickets "$image" $words
  grep -q '^usage: ' "$tmp/err" || fail "tickets $words: no usage"
done <<'CASES'
1 2 3 4 5|a ticket is six numbers; this one has 5
1 2 3 4 5 6 7|a ticket is six numbers; this one has 7
0 1 2 3 4 5|0 is not a number of 1..44
1 2 3 4 5 45|45 is not a number of 1..44
1 2 3 4 5 1|1 is in the ticket twice
1 2 3 4 5 x|"x" is not a number of 1..44
CASES
expect 2 "give a ticket of six numbers, or --file FILE" tool tickets "$image"
# Without IMAGE, the user's store; without a store, the reason.
expect 1 "there is no store at $XDG_DATA_HOME/sortaval/history.dat yet" tool tickets 1 2 3 4 5 6
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$image" "$XDG_DATA_HOME/sortaval/history.dat"
[ "$(tool tickets 1 2 3 4 5 6 | head -1)" = "ticket 1 2 3 4 5 6: 699 draws, 1990-01-27 to 1997-02-19" ] || fail "tickets on the user's store"
grep -q '^due,208,491,' <<<"$(tool backtest --rule due --simulations 100 --format csv)" || fail "backtest on the user's store"

# The reconstructed draws: said for the delivered draws imported from their own file, not for
# a history of other draws.
tool export "$image" "$tmp/delivered.csv"
tool import "$tmp/delivered.csv" "$tmp/again.dat" >/dev/null 2>&1
grep -q '"reconstructed_draws": 690,' <<<"$(tool chance "$tmp/again.dat" --format json)" || fail "imported delivered draws"
awk -F, -v OFS=, '{ for (i = 3; i <= 8; ++i) $i = $i % 44 + 1; print }' "$tmp/delivered.csv" >"$tmp/other.csv"
tool import "$tmp/other.csv" "$tmp/other.dat" >/dev/null 2>&1
for command in "chance $tmp/other.dat" "backtest $tmp/other.dat --simulations 100" "tickets $tmp/other.dat 1 2 3 4 5 6"; do
  # shellcheck disable=SC2086
  ! grep -q 'reconstructed' <<<"$(tool $command)" || fail "$command: says reconstructed"
  # shellcheck disable=SC2086
  grep -q '"reconstructed_draws": 0,' <<<"$(tool $command --format json)" || fail "$command: json"
done
[ "$(tool tickets "$tmp/other.dat" 1 2 3 4 5 6 --format csv | cut -d, -f10 | tail -1)" = 0 ] || fail "tickets csv: reconstructed"

# A long run shows its progress on a terminal, and nothing of it on a file or a pipe: on a store
# of 32,000 draws, 100,000 simulated histories take far longer than the second after which the
# progress shows; each run is stopped once that is seen (or after a few seconds).
seq 0 31999 | awk '{ printf "%d,%d,%d,%d,%d,%d,%d\n", $1, 1 + $1 % 39, 2 + $1 % 37, 3 + $1 % 39, 4 + $1 % 39, 5 + $1 % 39, 6 + $1 % 38 }' |
  awk -F, -v OFS=, '{ for (i = 3; i <= 7; ++i) if ($i <= $(i - 1)) $i = $(i - 1) + 1; print }' >"$tmp/big.csv"
tool import "$tmp/big.csv" "$tmp/big.dat" >/dev/null 2>&1
# chance and backtest each, on a terminal and to a file.
for what in "chance:simulating fair histories" "backtest:backtesting fair histories and walks"; do
  command=${what%%:*}
  bounded python3 - "$sortaval_data" "$tmp/big.dat" "$command" "${what#*:}" <<'PY' || fail "$command: no progress on a terminal"
import os, pty, select, signal, sys, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], sys.argv[3], sys.argv[2], "--simulations", "100000"])
line = sys.argv[4].encode() + b": "
seen, end = b"", time.time() + 60
while line not in seen and time.time() < end:
    if select.select([fd], [], [], 1)[0]:
        try:
            seen += os.read(fd, 4096)
        except OSError:
            break
os.kill(pid, signal.SIGKILL)
os.waitpid(pid, 0)
sys.exit(0 if line in seen and b" of 100" in seen else 1)
PY
  status=0
  timeout 4 "$sortaval_data" "$command" "$tmp/big.dat" --simulations 100000 >/dev/null 2>"$tmp/progress.err" || status=$?
  [ "$status" = 124 ] && [ ! -s "$tmp/progress.err" ] || fail "$command: progress to a file: status $status: $(head -c 300 "$tmp/progress.err")"
done
# tickets streams its figures: its progress shows on a terminal only while they go elsewhere.
seq 1 10000 | awk '{ a = 1 + $1 % 39; printf "%d %d %d %d %d %d\n", a, a + 1, a + 2, a + 3, a + 4, a + 5 }' >"$tmp/many.txt"
bounded python3 - "$sortaval_data" "$tmp/big.dat" "$tmp/many.txt" "$tmp/many.out" "$image" <<'PY' || fail "tickets: the progress on a terminal"
import os, pty, select, signal, sys, time
def run(to_file, wait):
    pid, fd = pty.fork()
    if pid == 0:
        if to_file:
            out = os.open(sys.argv[4], os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
            os.dup2(out, 1)
        # To a file, the full store's wins take seconds; on the terminal, whose few MB a
        # second hold the writes up, the delivered history's blocks of tickets end often.
        image = sys.argv[2] if to_file else sys.argv[5]
        os.execv(sys.argv[1], [sys.argv[1], "tickets", image, "--file", sys.argv[3]])
    seen, end = b"", time.time() + wait
    while b"checking tickets: " not in seen and time.time() < end:
        if select.select([fd], [], [], 0.5)[0]:
            try:
                seen += os.read(fd, 1 << 16)[-4096:]
            except OSError:
                break
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return b"checking tickets: " in seen
# The figures to a file: the progress on the terminal. Both on the terminal: none.
sys.exit(0 if run(True, 60) and not run(False, 4) else 1)
PY
rm "$tmp/big.csv" "$tmp/big.dat" "$tmp/progress.err" "$tmp/many.txt" "$tmp/many.out"

# The README quotes what the tool says of the delivered history, with its default seed and
# simulations: the verdicts and the sentence of the six most drawn numbers.
source=$2
readme=$(tr -s ' \n' '  ' <"$source/README.md")
for said in "$(tail -1 <<<"$(tool chance "$image")")" "$(tail -1 <<<"$(tool backtest "$image")")" \
  "$(sed -n 's/^  This ticket/This ticket/p' <<<"$(tool tickets "$image" 3 7 15 23 32 40)")"; do
  grep -qF -- "$said" <<<"$readme" || fail "the README does not say: $said"
done

# Help on standard output, with what the command takes.
for args in "chance --help|--simulations N" "chance --help|in fourteen tests:" "--help|in fourteen tests:" "backtest --help|--rule R" "tickets --help|--file FILE" "--help|sortaval-data tickets"; do
  IFS='|' read -r words want <<<"$args"
  # shellcheck disable=SC2086
  out=$(tool $words) || fail "$words: status $?"
  grep -qF -- "$want" <<<"$out" || fail "$words: $out"
done
echo "data chance ok"
