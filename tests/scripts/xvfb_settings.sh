#!/usr/bin/env bash
# The window's scale and place on a real screen (Xvfb, 1280 x 1024): a scale too large for
# the screen is refused before a window is made, naming the largest that fits; the scale
# given and the place the window was moved to are remembered, in a settings file of the
# test's own, and the next start opens there; each start shows the runner's picture at its
# scale, every pixel compared, before "Exit Program" is clicked; a damaged settings file is
# passed over with one line; --scale wins over the remembered one.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
  stopProcesses "${app:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
settings=$XDG_CONFIG_HOME/sortaval/settings
mkdir -p "$HOME" "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
cp "$build/history.dat" "$tmp/delivered.dat"
echo "shot $tmp/headless.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/delivered.dat"
startXvfb 1280x1024

# Starts the program with the arguments given and waits for its window to show: X, Y, WIDTH,
# HEIGHT.
start() {
  startProgram "$tmp/app.log" "$build/sortaval" "$@"
  waitForWindow "no window for $*" --name '^Sortaval$'
  waitUntil 50 windowIsMapped "$wid" || fail "the window for $* did not show"
  windowGeometry "$wid"
}
# Ends it as a user does, with "Exit Program" on the start screen at scale S, once the start
# screen shows (a click before that could miss).
finish() {
  local s=$1
  expectPicture "the start screen at scale $s" "$X" "$Y" "$tmp/headless.png" "$s"
  xdo mousemove $((X + s * (1 + 259 + 60))) $((Y + s * (39 + 260 + 35))) click 1
  waitUntil 50 ended "$app" || fail "Exit Program did not end the program"
  wait "$app" || fail "exit status $?: $(cat "$tmp/app.log")"
  app=
}

set +e
timeout 30 "$build/sortaval" --scale 3 >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
[ "$status" = 2 ] || fail "--scale 3 on 1280 x 1024: status $status"
[ "$(cat "$tmp/err")" = "sortaval: --scale 3 makes the window larger than the screen; the largest scale that fits is 2" ] ||
  fail "--scale 3: $(cat "$tmp/err")"
[ ! -s "$tmp/out" ] || fail "--scale 3 wrote to standard output"
[ ! -e "$settings" ] || fail "a refused scale was remembered"

start --scale 2
[ "$WIDTH x $HEIGHT" = "1280 x 960" ] || fail "--scale 2: ${WIDTH} x ${HEIGHT}"
xdo windowmove --sync "$wid" 0 40
windowIsPlaced() { windowGeometry "$wid" && [ "$X,$Y" = 0,40 ]; }
waitUntil 50 windowIsPlaced || fail "the window did not move to 0,40: it is at $X,$Y"
finish 2
[ "$(grep -v '^#' "$settings")" = "$(printf 'scale=2\nposition=0,40')" ] || fail "remembered: $(cat "$settings")"
[ ! -s "$tmp/app.log" ] || fail "the run wrote: $(cat "$tmp/app.log")"

# The next start, without options: the same scale at the same place, with the runner's
# pixels each shown as 2 x 2 (finish compares them).
start
[ "$WIDTH x $HEIGHT @ $X,$Y" = "1280 x 960 @ 0,40" ] || fail "the next start: ${WIDTH} x ${HEIGHT} @ $X,$Y"
finish 2

# --scale given wins, and is remembered.
start --scale 1
[ "$WIDTH x $HEIGHT @ $X,$Y" = "640 x 480 @ 0,40" ] || fail "--scale 1: ${WIDTH} x ${HEIGHT} @ $X,$Y"
finish 1
grep -qx 'scale=1' "$settings" || fail "--scale 1 not remembered: $(cat "$settings")"

# A damaged file: one line on standard error, the largest scale, centred; then written anew.
printf 'scale=banana\nposition=0,40\n' >"$settings"
start
[ "$WIDTH x $HEIGHT @ $X,$Y" = "1280 x 960 @ 0,32" ] || fail "damaged settings: ${WIDTH} x ${HEIGHT} @ $X,$Y"
[ "$(cat "$tmp/app.log")" = "sortaval: ignoring the settings in $settings: line 1: the scale is not a whole number from 1 to 16" ] ||
  fail "damaged settings: $(cat "$tmp/app.log")"
finish 2
[ "$(grep -v '^#' "$settings")" = "position=0,32" ] || fail "after damaged settings: $(cat "$settings")"

# A place no longer on the screen: centred.
printf 'scale=1\nposition=1000,900\n' >"$settings"
start
[ "$WIDTH x $HEIGHT @ $X,$Y" = "640 x 480 @ 320,272" ] || fail "off the screen: ${WIDTH} x ${HEIGHT} @ $X,$Y"
finish 1

# A settings file that is a link onto the store or its backup is never written through, and
# one that is a named pipe never holds the exit: each is one line on standard error, and the
# program ends at SIGTERM as it would have.
store=$XDG_DATA_HOME/sortaval/history.dat
cp "$store" "$tmp/store.before"
cp "$store" "$store.bak"
for target in "$store" "$store.bak" fifo; do
  rm -f "$settings"
  if [ "$target" = fifo ]; then mkfifo "$settings"; else ln -s "$target" "$settings"; fi
  start
  kill -TERM "$app"
  waitUntil 50 ended "$app" || fail "SIGTERM did not end the program (settings: $target)"
  wait "$app" || fail "settings $target: exit status $?"
  app=
  case $target in
    fifo) said="cannot write $settings: it is not a regular file" ;;
    *.bak) said="$settings is the backup of a history store; the settings are not written" ;;
    *) said="$settings is a history store; the settings are not written" ;;
  esac
  [ "$(tail -n 1 "$tmp/app.log")" = "sortaval: $said" ] && [ "$(grep -c 'not written\|cannot write' "$tmp/app.log")" = 1 ] ||
    fail "settings $target: $(cat "$tmp/app.log")"
  cmp -s "$store" "$tmp/store.before" && cmp -s "$store.bak" "$tmp/store.before" ||
    fail "the settings were written through the link onto $target"
done
rm -f "$settings" "$store.bak"
echo ok
