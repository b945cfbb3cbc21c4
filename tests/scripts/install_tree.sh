#!/usr/bin/env bash
# An installed tree, at any prefix or under DESTDIR, finds its delivered image relative to its
# programs, makes the user's store from it on first start, and installs the delivered 699
# draws whatever was saved before.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
source=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
field() { grep -o "\"$1\":[^,]*" <<<"$2" | head -n 1 | cut -d: -f2; }
export HOME=$tmp/home

# A draw saved by the built program first: the installed image does not have it.
cell() { echo "click $(( 41 * (($1 - 1) / 7) + 61 )) $(( 39 * (($1 - 1) % 7) + 197 ))"; }
{ printf 'button "OK"\nbutton "Enter New or Change Old Data"\nbutton "1 Draw Ahead"\nbutton "Enter/Change Data"\n'
  for n in 5 10 15 20 25 30; do cell $n; done
  printf 'button "Save New Data and Exit"\n'; } | XDG_DATA_HOME=$tmp/used bounded "$build/sortaval-headless"
[ "$(field drawCount "$(echo state | XDG_DATA_HOME=$tmp/used bounded "$build/sortaval-headless")")" = 700 ] ||
  fail "the draw was not saved"

first_start() {  # bin-dir image: a fresh user's first start from the installed programs
  local data=$tmp/data-$RANDOM
  out=$(printf 'button "OK"\nstate\n' | XDG_DATA_HOME=$data bounded "$1/sortaval-headless") ||
    fail "first start from $1"
  [ "$(field drawCount "$out")" = 699 ] || fail "first start from $1: $out"
  cmp -s "$data/sortaval/history.dat" "$2" || fail "the store from $1 is not the installed image"
}

bounded cmake --install "$build" --prefix "$tmp/P" >/dev/null
[ -x "$tmp/P/bin/sortaval-headless" ] && [ -x "$tmp/P/bin/sortaval-data" ] || fail "programs not installed"
cmp -s "$tmp/P/share/sortaval/history.dat" "$build/history.dat" || fail "the installed image is not the built one"
bounded "$tmp/P/bin/sortaval-data" export "$tmp/P/share/sortaval/history.dat" | cmp -s - "$source/data/history.csv" ||
  fail "the installed image is not the delivered history"
first_start "$tmp/P/bin" "$tmp/P/share/sortaval/history.dat"
# The tree can move: the image is found from the programs, not at the prefix.
mv "$tmp/P" "$tmp/moved"
first_start "$tmp/moved/bin" "$tmp/moved/share/sortaval/history.dat"

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
DESTDIR=$tmp/stage bounded cmake --install "$build" >/dev/null
first_start "$tmp/stage$prefix/bin" "$tmp/stage$prefix/share/sortaval/history.dat"
echo "install tree: ok"
