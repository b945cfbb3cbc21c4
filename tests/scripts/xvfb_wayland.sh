#!/usr/bin/env bash
# The program under a Wayland compositor (weston on its own Xvfb display, whose screen holds
# weston's output), as users run it. With SDL's Wayland driver, at scales 1 and 2: the window
# shows exactly the headless runner's start screen, a click on "Regression Analyses" opens
# the regression screen and Escape leaves it, a second start (with an activation token to
# hand on) exits 0, "Exit Program" ends the program with status 0, and nothing is said on
# standard error; the scale is remembered and the place remembered from X11 is kept, as
# Wayland lets no client place its window. A window surface that cannot be had ends the
# program at once with a message naming the driver, and the store is free right after. No
# session bus and a dbus-launch that never answers keep no start from showing its window.
# Under Xwayland (weston's own X display, WAYLAND_DISPLAY set too, as desktop sessions have
# it) the X11 driver shows the same pixels from the X server's image, in little memory. At
# scale 3 on Wayland the window and the full screen (F11) show the runner's pixels too.
# Weston places windows itself: the window is found by its pixels; weston paints its own
# pointer into its output, which is parked on weston's panel before each picture.
# What stays here of what xvfb_scales.sh and xvfb_window_manager.sh test on X11: the second
# start with an activation token, which reaches the window through the compositor's
# activation on Wayland (and is passed over by the X11 driver under Xwayland), and the full
# screen as weston makes it (its size and place from the compositor, the picture through
# SDL's Wayland window surface, not the X server's).
set -euo pipefail
build=$1
tmp=$(mktemp -d)
lib=$(dirname "$0")/lib
. "$lib/common.sh"
. "$lib/stop.sh"
. "$lib/xvfb.sh"
. "$lib/weston.sh"
cleanup() {
  stopProcesses "${app:-}" "${bus:-}" "${weston:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
store=$XDG_DATA_HOME/sortaval/history.dat
settings=$XDG_CONFIG_HOME/sortaval/settings
mkdir -p "$HOME" "$XDG_DATA_HOME/sortaval" "$XDG_CONFIG_HOME/sortaval"
cp "$build/history.dat" "$store"
unset SDL_VIDEODRIVER

# The runner's pictures: the start screen, the regression screen, the start screen again.
# The runner works on a copy of its own: a run on the build's image would lock it.
cp "$build/history.dat" "$tmp/headless.dat"
runner() { timeout 60 "$build/sortaval-headless" --history "$tmp/headless.dat"; }
echo "shot $tmp/start.png" | runner
printf 'button "Regression Analyses"\nshot %s\n' "$tmp/regression.png" | runner
printf 'button "Regression Analyses"\nkey Escape\nshot %s\n' "$tmp/back.png" | runner

width=1400 height=1100
# The pointer on weston's panel, off every window (a picture taken while weston still shows
# its pointer elsewhere differs, and is taken again).
park() {
  xdo mousemove $((width / 2)) 8
}
# Whether PICTURE, enlarged SCALE times, shows on weston's output now: where, into X and Y.
found() {  # PICTURE SCALE
  local at
  timeout 30 xwd -root -silent >"$tmp/screen.xwd" || return 1
  at=$(timeout 60 python3 "$lib/find_picture.py" "$tmp/screen.xwd" "$1" "$2") || return 1
  read -r X Y <<<"$at"
}
# Where PICTURE, enlarged SCALE times, shows on weston's output: X and Y. A window that was
# only just made may not show yet: looked for again for a while.
locate() {  # PICTURE SCALE WHAT
  park
  waitUntil 40 found "$1" "$2" || fail "$3 shows nowhere on weston's output"
}
# PICTURE enlarged SCALE times shows at X, Y, every pixel (after a click, a while later).
shows() {  # PICTURE SCALE WHAT
  park
  expectPicture "$3" "$X" "$Y" "$1" "$2"
}
# A click at the runner's X, Y of the window at SCALE, once the pointer has got there (a
# click right after the move may reach weston before the move does, and land elsewhere; weston
# shows no sign of having taken the motion, so a moment is left for it).
click() {  # X Y SCALE
  xdo mousemove $((X + $1 * $3)) $((Y + $2 * $3))
  sleep 0.5
  xdo click 1
}
# The program, started in the background with ENVIRONMENT at SCALE, in $app; standard error
# in $tmp/app.log.
start() {  # SCALE [ENVIRONMENT...]
  local scale=$1
  shift
  startProgram "$tmp/app.log" env "$@" "$build/sortaval" --scale "$scale"
}
# "Exit Program" ends the program with status 0, having said nothing.
exits() {  # SCALE WHAT
  click 320 334 "$1"
  waitUntil 100 ended "$app" || fail "$2: \"Exit Program\" did not end the program"
  wait "$app" || fail "$2: exit status $?"
  app=
  [ ! -s "$tmp/app.log" ] || fail "$2 said: $(cat "$tmp/app.log")"
}
# The start screen, a click, Escape, a second start and the exit at SCALE, the program
# started with ENVIRONMENT.
run() {  # SCALE WHAT [ENVIRONMENT...]
  local scale=$1 what=$2 status=0
  shift 2
  start "$scale" "$@"
  locate "$tmp/start.png" "$scale" "$what: the start screen"
  echo "$what: resident $(awk '/VmRSS/ {print $2}' "/proc/$(programOf "$app")/status") kB"
  click 146 352 "$scale"
  shows "$tmp/regression.png" "$scale" "$what: \"Regression Analyses\""
  xdo key Escape
  shows "$tmp/back.png" "$scale" "$what: Escape on the regression screen"
  env "$@" XDG_ACTIVATION_TOKEN=sortaval-test-token timeout 10 "$build/sortaval" 2>"$tmp/second.log" || status=$?
  [ "$status" = 0 ] || fail "$what: a second start ended with status $status"
  [ ! -s "$tmp/second.log" ] || fail "$what: a second start said: $(cat "$tmp/second.log")"
  shows "$tmp/back.png" "$scale" "$what: the window after a second start"
  exits "$scale" "$what"
}

startWeston "$width" "$height"
# A place remembered from X11, off weston's output (X11 would centre the window and forget
# it): kept, with the scale given.
printf 'scale=1\nposition=3000,2000\n' >"$settings"
for scale in 1 2; do
  run "$scale" "Wayland, scale $scale" SDL_VIDEODRIVER=wayland
  [ "$(cat "$settings")" = "$(printf '# Sortaval'"'"'s window, written when the program ends.\nscale=%s\nposition=3000,2000' "$scale")" ] ||
    fail "Wayland, scale $scale: the settings became $(cat "$settings")"
done

# No window surface to be had: SDL asked for its driver's own, which Wayland's has not. The
# program says so at its first picture and ends with status 1, the store free at once.
sortaval-data() { timeout 30 "$build/sortaval-data" "$@"; }
sortaval-data export "$store" "$tmp/history.csv" >/dev/null
for case in "SDL_FRAMEBUFFER_ACCELERATION=0|sortaval: cannot draw in the window (video driver wayland): it gives no window surface" \
  "__EGL_VENDOR_LIBRARY_FILENAMES=$tmp/none.json|sortaval: cannot open a window (video driver wayland): "; do
  status=0
  env SDL_VIDEODRIVER=wayland "${case%%|*}" timeout 30 "$build/sortaval" 2>"$tmp/app.log" || status=$?
  [ "$status" = 1 ] || fail "${case%%|*}: status $status"
  grep -qF "${case#*|}" "$tmp/app.log" || fail "${case%%|*} said: $(cat "$tmp/app.log")"
  sortaval-data import "$tmp/history.csv" "$store" --replace >/dev/null ||
    fail "${case%%|*}: the store was not free after the failed start"
done

# A session bus at its usual place, $XDG_RUNTIME_DIR/bus, and none named: the program
# reaches it there (a listener that takes the connection and closes it, so that D-Bus gives
# up at once and the program goes on without it).
: >"$tmp/bus.log"
timeout 60 python3 -c '
import socket, sys
s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
s.bind(sys.argv[1])
s.listen(1)
print("listening", flush=True)
c, _ = s.accept()
print("connected", flush=True)
c.close()
' "$XDG_RUNTIME_DIR/bus" >"$tmp/bus.log" &
bus=$!
waitUntil 50 grep -q listening "$tmp/bus.log" || fail "the listener at \$XDG_RUNTIME_DIR/bus did not start"
start 1 -u DBUS_SESSION_BUS_ADDRESS SDL_VIDEODRIVER=wayland
locate "$tmp/start.png" 1 "with a session bus at its usual place, the start screen"
waitUntil 50 grep -q connected "$tmp/bus.log" || fail "the bus at \$XDG_RUNTIME_DIR/bus was not reached"
stopProcesses "$bus"
bus=
exits 1 "with a session bus at its usual place"
rm -f "$XDG_RUNTIME_DIR/bus"

# No session bus: D-Bus would start one through dbus-launch on the X display (DISPLAY is
# set, Xvfb's). A dbus-launch that never answers stands in /usr/bin, in a mount namespace of
# the program's own; the window shows all the same.
mkdir -p "$tmp/hanging"
printf '#!/bin/sh\nexec sleep 600\n' >"$tmp/hanging/dbus-launch"
chmod +x "$tmp/hanging/dbus-launch"
env -u DBUS_SESSION_BUS_ADDRESS SDL_VIDEODRIVER=wayland timeout 300 unshare -Urm sh -c \
  'mount -t overlay overlay -o lowerdir="$1":/usr/bin /usr/bin && exec "$2" --scale 1' \
  sh "$tmp/hanging" "$build/sortaval" 2>"$tmp/app.log" &
app=$!
locate "$tmp/start.png" 1 "with no session bus and a dbus-launch that hangs, the start screen"
exits 1 "with no session bus"
stopProcesses "$weston" "$xvfb"

# Xwayland: the X11 driver on weston's X display, WAYLAND_DISPLAY set too.
startWeston "$width" "$height" xwayland
printf 'scale=2\n' >"$settings"
start 2 DISPLAY="$xwayland_display"
locate "$tmp/start.png" 2 "Xwayland: the start screen"
rss=$(awk '/VmRSS/ {print $2}' "/proc/$(programOf "$app")/status")
[ "$rss" -lt 40000 ] || fail "Xwayland: resident $rss kB: is the window surface an OpenGL texture?"
# A second start with an activation token (which X11 has no use for) raises the window.
status=0
env DISPLAY="$xwayland_display" XDG_ACTIVATION_TOKEN=sortaval-test-token timeout 10 "$build/sortaval" 2>"$tmp/second.log" || status=$?
[ "$status" = 0 ] || fail "Xwayland: a second start ended with status $status"
[ ! -s "$tmp/second.log" ] || fail "Xwayland: a second start said: $(cat "$tmp/second.log")"
shows "$tmp/start.png" 2 "Xwayland: the window after a second start"
click 146 352 2
shows "$tmp/regression.png" 2 "Xwayland: \"Regression Analyses\""
xdo key Escape
shows "$tmp/back.png" 2 "Xwayland: Escape on the regression screen"
exits 2 "Xwayland"
stopProcesses "$weston" "$xvfb"

# Scale 3 (the program widens the picture: the X server's way is not to be had) and F11 on a
# larger output: the full screen shows the picture at scale 3 centred on black, and the window
# comes back.
width=2000 height=1560
startWeston "$width" "$height"
start 3 SDL_VIDEODRIVER=wayland
locate "$tmp/start.png" 3 "Wayland, scale 3: the start screen"
click 100 200 3
xdo key F11
park
expectPicture "Wayland, the full screen at 40, 60" 40 60 "$tmp/start.png" 3
blackAt 0,100 1999,100 1000,1559 || fail "Wayland: the full screen is not black at $notBlack"
xdo key F11
windowed() { found "$tmp/start.png" 3 && [ "$X $Y" != "40 60" ]; }
waitUntil 40 windowed || fail "Wayland: the window did not come back from the full screen"
exits 3 "Wayland, scale 3"
echo "ok"
