#!/usr/bin/env bash
# The four analysis screens rendered by the headless runner with the delivered history:
# a few pixels of each picture where the layout puts them, and the state after clicks.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
run() { bounded "$build/sortaval-headless" --history "$tmp/history.dat" "$@"; }
cp "$build/history.dat" "$tmp/"
# Screen pixel as RRGGBB; client (x, y) of a screen window is screen (x + 1, y + 39).
pixel() { bounded convert "$1" -format "%[hex:p{$2,$3}]" info:; }
expect() {  # file x y RRGGBB what
    local got
    got=$(pixel "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$5: pixel ($2, $3) is $got, not $4"
}
count() {  # file WxH+X+Y RRGGBB: pixels of that colour in the crop
    bounded convert "$1" -crop "$2" +repage txt:- | grep -c "#$3" || true
}

run >"$tmp/out" <<SCRIPT
button "Frequency Analyses"
shot $tmp/frequency.png
button "6 Weeks"
shot $tmp/frequency5.png
button "Exit"
button "Regression Analyses"
shot $tmp/regression.png
button "Exit"
button "Conjunction Analyses"
click 301 239
state
shot $tmp/conjunction.png
button "3 Months"
state
click 50 239
state
button "Exit"
button "'OVERDUE' Chart"
shot $tmp/overdue.png
SCRIPT

purple=7F007F magenta=FF00FF yellow=FFFF00 grey=C0C0C0
# Frequency, past 2 years: 12 drawn 37 times reaches 320 pixels, 35 drawn 17 times (min) is a stub.
expect "$tmp/frequency.png" 201 74 $purple "bar of 12"
expect "$tmp/frequency.png" 201 73 $grey "above the bar of 12"
expect "$tmp/frequency.png" 42 74 $magenta "guide line of 12"
expect "$tmp/frequency.png" 500 393 $purple "stub of 35"
expect "$tmp/frequency.png" 500 392 $grey "above the stub of 35"
expect "$tmp/frequency.png" 36 378 $purple "long mark of 18"
expect "$tmp/frequency.png" 36 362 $grey "no long mark at 19"
expect "$tmp/frequency.png" 38 362 $purple "short mark of 19"
# Past 6 weeks: scale 82, four labelled marks.
expect "$tmp/frequency5.png" 36 $((39 + 355 - 328)) $purple "mark of 4"

# Regression of 1: the ends of the five lines in their colours.
expect "$tmp/regression.png" 10 336 0000FF "left end, past 2 years"
expect "$tmp/regression.png" 322 271 007F00 "left end, past year"
expect "$tmp/regression.png" 478 223 7F7F7F "left end, past 6 months"
expect "$tmp/regression.png" 556 113 FF0000 "left end, past 3 months"
expect "$tmp/regression.png" 629 234 FF0000 "right end, past 3 months"
expect "$tmp/regression.png" 598 200 $magenta "left end, past 6 weeks"
[ "$(count "$tmp/regression.png" 20x16+611+42 $yellow)" -gt 0 ] || fail "tested number not in yellow"

# Conjunction: a click at client x 300 chooses 20; the period keeps it; x 49 is ignored.
grep -q '"currentScreen":3,"testedNumber":20,"timePeriod":1' <<<"$(sed -n 1p "$tmp/out")" || fail "click: $(sed -n 1p "$tmp/out")"
grep -q '"testedNumber":20,"timePeriod":4' <<<"$(sed -n 2p "$tmp/out")" || fail "period: $(sed -n 2p "$tmp/out")"
grep -q '"testedNumber":20,.*"conjunctionClickX":1000' <<<"$(sed -n 3p "$tmp/out")" || fail "ignored click: $(sed -n 3p "$tmp/out")"
[ "$(count "$tmp/conjunction.png" 10x30+301+402 $yellow)" -gt 0 ] || fail "label of 20 not yellow"
[ "$(count "$tmp/conjunction.png" 10x30+314+402 $yellow)" -eq 0 ] || fail "label of 21 yellow"
[ "$(count "$tmp/conjunction.png" 10x30+314+402 7F0000)" -gt 0 ] || fail "label of 21 not maroon"
[ "$(count "$tmp/conjunction.png" 20x16+481+44 $yellow)" -gt 0 ] || fail "tested number in the header"

# 'OVERDUE': 31 has the largest bar (328 pixels), 43 the smallest score (a stub).
expect "$tmp/overdue.png" 448 66 7F0000 "bar of 31"
expect "$tmp/overdue.png" 448 65 $grey "above the bar of 31"
expect "$tmp/overdue.png" 46 65 $magenta "guide line of 31"
expect "$tmp/overdue.png" 604 393 7F0000 "stub of 43"
expect "$tmp/overdue.png" 37 $((39 + 355 - 330)) 0000FF "tick of 10"
echo ok
