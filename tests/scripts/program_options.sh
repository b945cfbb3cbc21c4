#!/usr/bin/env bash
# The programs' options: --help on standard output with status 0, --version as "NAME VERSION"
# from the build's project version, an unknown option's usage on standard error with status
# 2 (sortaval naming the word first); sortaval's --scale checks its number; without a display
# sortaval says so at once, with status 1, and leaves the lock free.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build"

# A run: status, standard output and standard error kept apart.
run() {
  set +e
  "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  status=$?
  set -e
}

for program in sortaval sortaval-headless sortaval-data; do
  run "$build/$program" --help
  [ "$status" = 0 ] || fail "$program --help: status $status"
  grep -q "^usage: $program" "$tmp/out" || fail "$program --help: no usage on standard output"
  [ ! -s "$tmp/err" ] || fail "$program --help wrote to standard error"

  run "$build/$program" --version
  [ "$status" = 0 ] || fail "$program --version: status $status"
  [ "$(cat "$tmp/out")" = "$program $version" ] || fail "$program --version: $(cat "$tmp/out")"
  [ ! -s "$tmp/err" ] || fail "$program --version wrote to standard error"

  for bad in --frobnicate -x; do
    run "$build/$program" "$bad"
    [ "$status" = 2 ] || fail "$program $bad: status $status"
    grep -q "^usage: $program" "$tmp/err" || fail "$program $bad: no usage on standard error"
    [ ! -s "$tmp/out" ] || fail "$program $bad wrote to standard output"
  done
done

# The wrong word is named before the usage.
run "$build/sortaval" --bogus
[ "$status" = 2 ] && [ "$(head -n 1 "$tmp/err")" = "sortaval: unknown option --bogus" ] ||
  fail "sortaval --bogus: status $status, $(head -n 1 "$tmp/err")"

for bad in 0 17 x 2x -1 ""; do
  run "$build/sortaval" --scale "$bad"
  [ "$status" = 2 ] || fail "--scale '$bad': status $status"
  grep -q -- "--scale" "$tmp/err" || fail "--scale '$bad': $(cat "$tmp/err")"
done
run "$build/sortaval" --scale
[ "$status" = 2 ] || fail "--scale without a number: status $status"

# No display: the message within a second, status 1, and no lock left held. The store is a
# copy beside a copy of the program, in a home of its own.
mkdir -p "$tmp/app" "$tmp/home"
cp "$build/sortaval" "$build/history.dat" "$tmp/app/"
nodisplay() {
  HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data timeout 5 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"
}
start=$(date +%s%N)
run nodisplay "$tmp/app/sortaval"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$status" = 1 ] || fail "no display: status $status"
[ "$(cat "$tmp/err")" = "sortaval: no display to open a window on" ] || fail "no display: $(cat "$tmp/err")"
[ "$elapsed" -lt 1000 ] || fail "no display: took ${elapsed} ms"
# A display that SDL can only serve with a driver that shows nothing.
run nodisplay SDL_VIDEODRIVER=offscreen "$tmp/app/sortaval"
[ "$status" = 1 ] || fail "off-screen driver: status $status"
grep -q "^sortaval: no display to open a window on$" "$tmp/err" || fail "off-screen driver: $(cat "$tmp/err")"
for lock in "$tmp/app/history.dat.lock" "$tmp/home/data/sortaval/history.dat.lock"; do
  if [ -e "$lock" ]; then flock -n "$lock" true || fail "the lock $lock is held"; fi
done
cmp -s "$tmp/app/history.dat" "$build/history.dat" || fail "the store was written"
echo ok
