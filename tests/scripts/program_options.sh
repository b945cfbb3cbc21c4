#!/usr/bin/env bash
# The programs' options: --help on standard output with status 0, --version as "NAME VERSION"
# from the build's project version, an unknown option's usage on standard error with status
# 2, the word named first; sortaval's --scale checks its number; without a display sortaval
# says so at once, with status 1, and leaves the lock free.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in the build"

exec </dev/null
for program in sortaval sortaval-headless sortaval-data; do
  expectStatus 0 "$build/$program" --help
  grep -q "^usage: $program" "$tmp/out" || fail "$program --help: no usage on standard output"
  [ ! -s "$tmp/err" ] || fail "$program --help wrote to standard error"

  expectStatus 0 "$build/$program" --version
  [ "$(cat "$tmp/out")" = "$program $version" ] || fail "$program --version: $(cat "$tmp/out")"
  [ ! -s "$tmp/err" ] || fail "$program --version wrote to standard error"

  for bad in --frobnicate -x; do
    expectStatus 2 "$build/$program" "$bad"
    grep -q "^usage: $program" "$tmp/err" || fail "$program $bad: no usage on standard error"
    [ ! -s "$tmp/out" ] || fail "$program $bad wrote to standard output"
  done
done

# The wrong word is named before the usage.
while IFS='|' read -r program word named; do
  expectRunLines 2 "$program: $named" "$build/$program" "$word"
  [ "$(head -n 1 "$tmp/err")" = "$program: $named" ] || fail "$program $word: not named first: $(cat "$tmp/err")"
done <<'CASES'
sortaval|--bogus|unknown option --bogus
sortaval-headless|--frobnicate|unknown option '--frobnicate'
sortaval-data|--frobnicate|unknown option '--frobnicate'
CASES

for bad in 0 17 x 2x -1 ""; do
  expectRun 2 "--scale" "$build/sortaval" --scale "$bad"
done
expectStatus 2 "$build/sortaval" --scale

# No display: the message within a second, status 1, and no lock left held. The store is a
# copy beside a copy of the program, in a home of its own.
mkdir -p "$tmp/app" "$tmp/home"
cp "$build/sortaval" "$build/history.dat" "$tmp/app/"
nodisplay() {
  HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data timeout 5 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$@"
}
start=$(date +%s%N)
expectRunExactly 1 "sortaval: no display to open a window on" nodisplay "$tmp/app/sortaval"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 1000 ] || fail "no display: took ${elapsed} ms"
# A display that SDL can only serve with a driver that shows nothing.
expectRunLines 1 "sortaval: no display to open a window on" nodisplay SDL_VIDEODRIVER=offscreen "$tmp/app/sortaval"
for lock in "$tmp/app/history.dat.lock" "$tmp/home/data/sortaval/history.dat.lock"; do
  if [ -e "$lock" ]; then flock -n "$lock" true || fail "the lock $lock is held"; fi
done
cmp -s "$tmp/app/history.dat" "$build/history.dat" || fail "the store was written"
echo ok
