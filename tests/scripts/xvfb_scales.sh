#!/usr/bin/env bash
# The window at every scale and the full screen (F11), under openbox on Xvfb: the one home of
# the full screen, of the black border around its picture and of the pressed button's update.
# At scales 3 and 4 the X server enlarges the picture (from a pixmap it shares with the
# program, and also from one the frame is put into, as where the server shares none); at
# scale 2, with SORTAVAL_SERVER_SCALING=0 and on a server without RENDER the program widens it
# itself. Each shows exactly the headless runner's picture enlarged by the scale, every pixel
# compared: at the start, uncovered again with the pointer on a button, with a button held
# down (an update of the button's rectangle alone) and let go off it. F11 from scales 3 and 1
# on a 2600 x 2000 screen shows the picture at scale 4, centred on black, also once covered
# and uncovered, and F11 again brings the window back. On a 1300 x 1000 screen F11 from scale
# 1 shows the picture at scale 2 at (10, 20), widened by the program, back from a screen with
# the focus on the button that opened it, and a button pressed there updates its own
# rectangle alone. At scale 4 the server's way keeps no window surface of four times four the
# pixels: the program stays under 20 MB resident.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
. "$(dirname "$0")/lib/wm.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
  stopProcesses "${logo:-}" "${app:-}" "${wm:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
# Xvfb of SIZE, with a window manager (for the full screen: openbox needs RENDER) or none.
startX() {  # SIZE wm|nowm [XVFB OPTION...]
  local size=$1 manager=$2
  shift 2
  startXvfb "$size" "$@"
  [ "$manager" = wm ] || return 0
  startWindowManager "$tmp/wm.log"
}
stopX() {
  stopProcesses "${wm:-}" "$xvfb"
  wm= xvfb=
}

# The runner's pictures: the start screen; "Frequency Analyses" held down; let go off it; back
# from "Frequency Analyses" (the focus on its button), and that button held down there.
# The runner works on a copy of its own: a run on the build's image would lock it.
cp "$build/history.dat" "$tmp/headless.dat"
runner() { timeout 60 "$build/sortaval-headless" --history "$tmp/headless.dat"; }
echo "shot $tmp/start.png" | runner
printf 'press 128 320\nshot %s\n' "$tmp/pressed.png" | runner
printf 'press 128 320\nmove 600 20\nrelease 600 20\nshot %s\n' "$tmp/released.png" | runner
printf 'button "Frequency Analyses"\nkey Escape\nshot %s\n' "$tmp/back.png" | runner
printf 'button "Frequency Analyses"\nkey Escape\npress 128 320\nshot %s\n' "$tmp/back-pressed.png" | runner

# Waits until the window shows PICTURE enlarged SCALE times; WHAT names it in a failure.
shows() {  # SCALE PICTURE WHAT
  expectWindow "$3" "$wid" "$2" "$1"
}

# The window covered by another the size of WIDTHxHEIGHT+X+Y, which then goes: an expose.
cover() {  # GEOMETRY WHAT
  local programWindow=$wid
  timeout 120 xlogo -geometry "$1" 2>/dev/null &
  logo=$!
  waitForWindow "$2: no window to cover it" --class xlogo
  waitUntil 50 windowIsMapped "$wid" || fail "$2: the covering window did not show"
  wid=$programWindow
  stopProcesses "$logo"
  logo=
}

# The full screen of SIZE (WIDTHxHEIGHT) from a window at SCALE: the picture at the largest
# scale that fits, centred, black at each of the points given, also once it was covered and
# uncovered; then F11 again and the window back at SCALE.
full_screen() {  # SCALE SIZE POINTS
  local scale=$1 width=${2%x*} height=${2#*x} points=$3 f at
  f=$((width / 640 < height / 480 ? width / 640 : height / 480))
  at="$(((width - 640 * f) / 2)) $(((height - 480 * f) / 2))"
  xdo key --window "$wid" F11
  waitUntil 50 windowIsSized "$wid" "$width" "$height" || fail "full screen is ${WIDTH}x${HEIGHT}"
  # shellcheck disable=SC2086
  expectPicture "the full screen" $at "$tmp/start.png" "$f"
  # shellcheck disable=SC2086
  blackAt $points || fail "the full screen is not black at $notBlack"
  cover "${width}x${height}+0+0" "the full screen"
  # shellcheck disable=SC2086
  expectPicture "the full screen uncovered" $at "$tmp/start.png" "$f"
  # shellcheck disable=SC2086
  blackAt $points || fail "the full screen uncovered is not black at $notBlack"
  xdo key --window "$wid" F11
  waitUntil 50 windowHasWidth "$wid" $((640 * scale)) || fail "back from the full screen: ${WIDTH}x${HEIGHT}"
  shows "$scale" "$tmp/start.png" "back from the full screen"
}

# The window at SCALE, the program started with ENVIRONMENT: its pictures, the full screen from
# scales 3 and 1, a button held down and let go off it, then "Exit Program".
check() {  # SCALE HOW [ENVIRONMENT...]
  local scale=$1 how=$2
  shift 2
  startProgram "$tmp/app.log" env "$@" "$build/sortaval" --scale "$scale"
  waitForWindow "$how: no window" --name '^Sortaval$'
  waitUntil 50 windowHasWidth "$wid" $((640 * scale)) || fail "$how: the window is ${WIDTH} wide"
  shows "$scale" "$tmp/start.png" "$how: the start screen"
  # The pointer over a button, which gets its pressed look ready where nothing shows it yet,
  # and the window covered and uncovered: the expose shows the start screen as it was. Nothing
  # shows that the program has taken the motion: a moment is left for it.
  xdo mousemove $((X + 128 * scale)) $((Y + 320 * scale))
  sleep 0.3
  cover "$((640 * scale))x$((480 * scale))+$X+$Y" "$how"
  shows "$scale" "$tmp/start.png" "$how: the start screen uncovered with the pointer on a button"
  [ "$scale" != 3 ] && [ "$scale" != 1 ] || full_screen "$scale" 2600x2000 "0,0 10,1000 2590,1000 1300,1970"
  xdo mousemove $((X + 128 * scale)) $((Y + 320 * scale)) mousedown 1
  shows "$scale" "$tmp/pressed.png" "$how: the pressed button"
  rss=$(awk '/VmRSS/ {print $2}' "/proc/$(programOf "$app")/status")
  # Off the button, so that letting go opens nothing.
  xdo mousemove $((X + 600 * scale)) $((Y + 20 * scale)) mouseup 1
  shows "$scale" "$tmp/released.png" "$how: the button let go off it"
  # "Exit Program", clicked where it shows at the scale, ends the program.
  xdo mousemove $((X + 320 * scale)) $((Y + 334 * scale)) click 1
  waitUntil 50 ended "$app" || fail "$how: \"Exit Program\" did not end the program"
  wait "$app" || fail "$how: exit status $?"
  app=
  [ ! -s "$tmp/app.log" ] || fail "$how: $(cat "$tmp/app.log")"
}

startX 2600x2000 wm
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
stopX

# The full screen at scale 2, which the program widens itself, from a window at scale 1 on
# 1300 x 1000: the picture at (10, 20), back from "Frequency Analyses", black around it. A
# button pressed there updates its own rectangle alone, widened on its own (at an offset that
# is not a multiple of the streamed stores' alignment): still the doubled picture. The pointer
# then leaves the button, which lets it go without a click.
startX 1300x1000 wm
startProgram "$tmp/app.log" "$build/sortaval" --scale 1
waitForWindow "scale 1 on 1300 x 1000: no window" --name '^Sortaval$'
shows 1 "$tmp/start.png" "scale 1 on 1300 x 1000: the start screen"
xdo mousemove $((X + 128)) $((Y + 320)) click 1
waitUntil 50 windowIsNamed "$wid" "Frequency Analyzer" || fail "\"Frequency Analyses\" did not open its screen"
xdo key --window "$wid" Escape
waitUntil 50 windowIsNamed "$wid" Sortaval || fail "Escape did not leave the screen"
xdo key --window "$wid" F11
waitUntil 50 windowIsSized "$wid" 1300 1000 || fail "full screen is ${WIDTH}x${HEIGHT}"
expectPicture "the full screen at scale 2" 10 20 "$tmp/back.png" 2
blackAt 0,0 5,500 1295,999 640,10 || fail "the full screen at scale 2 is not black at $notBlack"
xdo mousemove $((10 + 2 * 128)) $((20 + 2 * 320)) mousedown 1
expectPicture "a pressed button on the full screen" 10 20 "$tmp/back-pressed.png" 2
xdo mousemove $((10 + 2 * 600)) $((20 + 2 * 100)) mouseup 1
xdo key --window "$wid" F11
waitUntil 50 windowIsSized "$wid" 640 480 || fail "back from full screen: ${WIDTH}x${HEIGHT}"
stopProcesses "$app"
app=
stopX

startX 2600x2000 nowm -extension RENDER
check 4 "scale 4 on a server without RENDER"
echo "ok"
