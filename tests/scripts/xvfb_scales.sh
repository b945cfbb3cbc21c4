#!/usr/bin/env bash
# The window at scales 3 and 4 under Xvfb, where the X server enlarges the picture (from a
# pixmap it shares with the program, and also from one the frame is put into, as where the
# server shares none), and where the program widens it itself (at scale 2, with
# SORTAVAL_SERVER_SCALING=0, and on a server without RENDER): each shows exactly the headless
# runner's picture enlarged by the scale, every pixel compared, at the start, uncovered again
# with the pointer on a button, and with a button held down (an update of the button's
# rectangle alone). F11 at scales 3 and 1 fills the screen with the picture at scale 4, centred
# on black, also once covered and uncovered, and back. At scale 4 the server's way keeps no
# window surface of four times four the pixels: the program stays under 20 MB resident.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/wm.sh"
cleanup() {
  stopProcesses "${logo:-}" "${app:-}" "${wm:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
startX() {  # wm|nowm [XVFB OPTION...]
  local manager=$1
  shift
  startXvfb 2600x2000 "$@"
  # A window manager, for the full screen (openbox needs RENDER).
  [ "$manager" = wm ] || return 0
  startWindowManager "$tmp/wm.log"
}
startX wm

# The runner's pictures: the start screen, and "Frequency Analyses" held down.
echo "shot $tmp/start.png" | timeout 60 "$build/sortaval-headless" --history "$build/history.dat"
printf 'press 128 320\nshot %s\n' "$tmp/pressed.png" |
  timeout 60 "$build/sortaval-headless" --history "$build/history.dat"

# The window against PNG enlarged SCALE times; WHAT names it in a failure. On a loaded machine
# the program may not have shown its first frame yet: the picture is taken again for up to
# three seconds before that counts as a difference; with "follow", the window's place is read
# again each time, as a window manager that started late may still move it.
shows() {  # SCALE PNG WHAT [follow]
  convert "$2" -scale "$((100 * $1))%" "$tmp/enlarged.png"
  for _ in $(seq 6); do
    [ "${4:-}" != follow ] || origin
    xwd -root -silent >"$tmp/screen.xwd"
    convert "$tmp/screen.xwd" -crop "$((640 * $1))x$((480 * $1))+$X+$Y" +repage "$tmp/window.png"
    diff=$(compare -metric AE "$tmp/window.png" "$tmp/enlarged.png" null: 2>&1 || true)
    [ "$diff" = 0 ] && return 0
    sleep 0.5
  done
  fail "$3 differs from the enlarged picture in $diff pixels"
}

# The window's client area on the screen: its top-left corner.
origin() {
  read -r X Y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
}

# The window covered by another the size of WIDTHxHEIGHT+X+Y, which then goes: an expose.
cover() {  # GEOMETRY WHAT
  xlogo -geometry "$1" 2>/dev/null &
  logo=$!
  timeout 5 xdotool search --sync --class xlogo >/dev/null || fail "$2: no window to cover it"
  sleep 0.3
  stopProcesses "$logo"
  logo=
  sleep 0.3
}

# The last picture of the screen is black around the full screen's picture.
black_around() {  # WHAT
  for at in 0,0 10,1000 2590,1000 1300,1970; do
    [ "$(convert "$tmp/screen.xwd" -format "%[pixel:p{$at}]" info:)" = "black" ] ||
      [ "$(convert "$tmp/screen.xwd" -format "%[pixel:p{$at}]" info:)" = "srgb(0,0,0)" ] ||
      fail "$1 is not black at $at"
  done
}

# The full screen from a window at SCALE: the picture at scale 4 at (20, 40) of 2600 x 2000,
# black around it, also once it was covered and uncovered; then the window again.
full_screen() {  # SCALE
  xdotool key --window "$wid" F11
  waitUntil 50 windowHasWidth "$wid" 2600 || true
  [ "$WIDTH" = 2600 ] && [ "$HEIGHT" = 2000 ] || fail "full screen is ${WIDTH}x${HEIGHT}"
  sleep 0.5
  X=20 Y=40 shows 4 "$tmp/start.png" "the full screen"
  black_around "the full screen"
  cover 2600x2000+0+0 "the full screen"
  X=20 Y=40 shows 4 "$tmp/start.png" "the full screen uncovered"
  black_around "the full screen uncovered"
  xdotool key --window "$wid" F11
  for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    [ "$WIDTH" = $((640 * $1)) ] && break
    sleep 0.1
  done
  [ "$WIDTH" = $((640 * $1)) ] || fail "back from the full screen: ${WIDTH}x${HEIGHT}"
  sleep 0.5
  origin
}

check() {  # SCALE HOW [ENVIRONMENT...]
  local scale=$1 how=$2
  shift 2
  env "$@" "$build/sortaval" --scale "$scale" 2>"$tmp/app.log" &
  app=$!
  wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "$how: no window"
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  [ "$WIDTH" = $((640 * scale)) ] || fail "$how: the window is ${WIDTH} wide"
  origin
  shows "$scale" "$tmp/start.png" "$how: the start screen" follow
  # The pointer over a button, which gets its pressed look ready where nothing shows it yet,
  # and the window covered and uncovered: the expose shows the start screen as it was.
  xdotool mousemove $((X + 128 * scale)) $((Y + 320 * scale))
  sleep 0.3
  cover "$((640 * scale))x$((480 * scale))+$X+$Y" "$how"
  shows "$scale" "$tmp/start.png" "$how: the start screen uncovered with the pointer on a button"
  [ "$scale" != 3 ] && [ "$scale" != 1 ] || full_screen "$scale"
  xdotool mousemove $((X + 128 * scale)) $((Y + 320 * scale)) mousedown 1
  sleep 0.5
  shows "$scale" "$tmp/pressed.png" "$how: the pressed button"
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
  # Off the button, so that letting go opens nothing.
  xdotool mousemove $((X + 600 * scale)) $((Y + 20 * scale)) mouseup 1
  sleep 0.3
  # "Exit Program", clicked where it shows at the scale, ends the program.
  xdotool mousemove $((X + 320 * scale)) $((Y + 334 * scale)) click 1
  waitUntil 50 ended "$app" || true
  kill -0 "$app" 2>/dev/null && fail "$how: \"Exit Program\" did not end the program"
  wait "$app" || fail "$how: exit status $?"
  app=
  [ ! -s "$tmp/app.log" ] || fail "$how: $(cat "$tmp/app.log")"
}

check 3 "scale 3"
# From the window's own pixels, which the desktop composes into at scale 1, to the server's.
check 1 "scale 1"
check 4 "scale 4"
[ "$rss" -lt 20000 ] || fail "scale 4: resident ${rss} kB: does the program keep a window surface?"
check 4 "scale 4 put into the server's pixmap" SORTAVAL_SERVER_SCALING=put
# The frame put into the server's pixmap keeps no window surface either: a put that failed and
# fell back to the program's own widening would hold one of 2560 x 1920 pixels.
[ "$rss" -lt 20000 ] || fail "scale 4 put: resident ${rss} kB: does the program keep a window surface?"
check 3 "scale 3 widened by the program" SORTAVAL_SERVER_SCALING=0
check 2 "scale 2"
kill "$wm" "$xvfb"
wait "$wm" "$xvfb" 2>/dev/null || true
startX nowm -extension RENDER
check 4 "scale 4 on a server without RENDER"
echo "ok"
