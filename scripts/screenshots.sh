#!/usr/bin/env bash
# Remakes the README's pictures in docs/ with the headless runner, from a copy of the
# delivered history:  scripts/screenshots.sh [BUILD [DIR]]  (default build, docs)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=${2:-docs}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
cp "$build/history.dat" "$tmp/history.dat"
"$build/sortaval-headless" --history "$tmp/history.dat" --seed 7 <<SCRIPT
shot $out/start-screen.png
button "Regression Analyses"
menu "Number to Test" " 15  16  17  18  19  20  21" "17"
shot $out/regression.png
button "Exit"
button "Patterns"
click 101 $((7 * 17 + 34 + 39))
shot $out/patterns.png
button "Exit"
button "Archives and Trend Analyses"
button "8 Draws Back"
button "View Graph"
shot $out/trend-graph.png
button "Exit"
button "Exit"
menu "About" "Is It Chance?"
shot $out/is-it-chance.png
SCRIPT
# The data tool's pictures of the delivered history: is it chance?
"$build/sortaval-data" chance "$tmp/history.dat" --plot "$out/chance.png" >/dev/null
"$build/sortaval-data" backtest "$tmp/history.dat" --plot "$out/backtest.png" >/dev/null
