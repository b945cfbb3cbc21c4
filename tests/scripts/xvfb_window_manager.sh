#!/usr/bin/env bash
# The real program under a window manager (openbox on Xvfb): the window's class is the one
# the desktop entry names; a second start while the window is minimised and covered brings it
# back in front and ends with status 0; the first click after that lands where the pointer
# is; F11 fills the screen with the picture at the largest whole scale, centred on black, and
# back; F12 saves the picture the headless runner renders; the next start opens where the
# window was, also when the program ended on the full screen.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/wm.sh"
cleanup() {
  stopProcesses "${app:-}" "${logo:-}" "${wm:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

cp "$build/sortaval" "$tmp/"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME/Pictures" "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
startXvfb 1300x1000
startWindowManager "$tmp/wm.log"

"$tmp/sortaval" --scale 1 2>"$tmp/app.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --classname '^sortaval$' | head -n 1) || fail "no window of class sortaval"
# Until the window manager has framed and placed the window.
sleep 1.5
[ "$(xprop -id "$wid" WM_CLASS)" = 'WM_CLASS(STRING) = "sortaval", "sortaval"' ] || fail "$(xprop -id "$wid" WM_CLASS)"
# The store's socket beside its lock, for the user alone.
sock=$XDG_DATA_HOME/sortaval/history.dat.socket
[ -S "$sock" ] || fail "no socket beside the lock"
[ "$(stat -c %a "$sock")" = 700 ] || [ "$(stat -c %a "$sock")" = 600 ] || fail "socket mode $(stat -c %a "$sock")"

mapped() { xwininfo -id "$wid" | grep -q 'Map State: IsViewable'; }
# The window's client area on the screen: its top-left corner.
origin() {
  read -r X Y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
}
minimise() {
  for _ in $(seq 50); do
    mapped || break
    xdotool windowminimize "$wid"
    sleep 0.2
  done
  mapped && fail "the window did not minimise"
  sleep 0.3
}
second_start() {
  local start
  start=$(date +%s%N)
  timeout 5 "$tmp/sortaval" 2>"$tmp/second.log" || fail "second start: status $?"
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$elapsed" -lt 3000 ] || fail "second start took ${elapsed} ms"
  [ ! -s "$tmp/second.log" ] || fail "second start: $(cat "$tmp/second.log")"
  for _ in $(seq 50); do mapped && [ "$(xdotool getactivewindow)" = "$wid" ] && break; sleep 0.1; done
  mapped || fail "the window was not restored"
  [ "$(xdotool getactivewindow)" = "$wid" ] || fail "the window is not in front"
  local top
  top=$(xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*$')
  [ "$((top))" = "$wid" ] || fail "the window is not on top of the others"
  kill -0 "$app" || fail "the first program ended"
  sleep 0.5
}

# Minimised and covered by another window, then brought back by a second start.
minimise
xlogo -geometry 1300x1000+0+0 2>/dev/null &
logo=$!
sleep 0.5
second_start

# Again, with the pointer moved while the window is away to where "Frequency Analyses" is:
# the first click, without moving the pointer, lands there.
origin
xdotool mousemove $((X + 1 + 600)) $((Y + 39 + 100))
sleep 0.3
minimise
before="$X,$Y"
xdotool mousemove $((X + 1 + 10 + 100)) $((Y + 39 + 260 + 17))
second_start
origin
[ "$X,$Y" = "$before" ] || fail "restored at $X,$Y, not at $before"
xdotool click 1
for _ in $(seq 30); do [ "$(xdotool getwindowname "$wid")" = "Frequency Analyzer" ] && break; sleep 0.1; done
[ "$(xdotool getwindowname "$wid")" = "Frequency Analyzer" ] || fail "the click after restoring missed: $(xdotool getwindowname "$wid")"
xdotool key --window "$wid" Escape
for _ in $(seq 30); do [ "$(xdotool getwindowname "$wid")" = "Sortaval" ] && break; sleep 0.1; done
[ "$(xdotool getwindowname "$wid")" = "Sortaval" ] || fail "Escape did not leave the screen"

# F11: the full screen, the picture twice its size (1280 x 960 of 1300 x 1000) at (10, 20).
cp "$build/history.dat" "$tmp/copy.dat"
# The same moment headless: back from a screen, the focus on the button that opened it.
printf 'button "Frequency Analyses"\nkey Escape\nshot %s\n' "$tmp/headless.png" |
  timeout 60 "$build/sortaval-headless" --history "$tmp/copy.dat"
xdotool key --window "$wid" F11
waitUntil 50 windowHasWidth "$wid" 1300 || true
[ "$WIDTH" = 1300 ] && [ "$HEIGHT" = 1000 ] || fail "full screen is ${WIDTH}x${HEIGHT}"
sleep 0.5
# The full screen against the runner's picture PNG doubled; WHAT names it in a failure.
full_screen_shows() {  # PNG WHAT
  xwd -root -silent >"$tmp/screen.xwd"
  convert "$tmp/screen.xwd" -crop 1280x960+10+20 +repage "$tmp/full.png"
  convert "$1" -scale 200% "$tmp/doubled.png"
  diff=$(compare -metric AE "$tmp/full.png" "$tmp/doubled.png" null: 2>&1 || true)
  [ "$diff" = 0 ] || fail "$2 differs from the doubled picture in $diff pixels"
}
full_screen_shows "$tmp/headless.png" "full screen"
for at in 0,0 5,500 1295,999 640,10; do
  [ "$(convert "$tmp/screen.xwd" -format "%[pixel:p{$at}]" info:)" = "black" ] ||
    [ "$(convert "$tmp/screen.xwd" -format "%[pixel:p{$at}]" info:)" = "srgb(0,0,0)" ] || fail "not black at $at"
done
# A button pressed there updates its own rectangle alone, widened on its own: still the
# doubled picture. The pointer then leaves the button, which lets it go without a click.
printf 'button "Frequency Analyses"\nkey Escape\npress 128 320\nshot %s\nmove 600 100\nrelease 600 100\n' \
  "$tmp/pressed.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/copy.dat"
xdotool mousemove $((X + 10 + 2 * 128)) $((Y + 20 + 2 * 320)) mousedown 1
sleep 0.5
full_screen_shows "$tmp/pressed.png" "a pressed button on the full screen"
xdotool mousemove $((X + 10 + 2 * 600)) $((Y + 20 + 2 * 100))
sleep 0.2
xdotool mouseup 1
sleep 0.2
xdotool key --window "$wid" F11
waitUntil 50 windowHasWidth "$wid" 640 || true
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "back from full screen: ${WIDTH}x${HEIGHT}"

# F12 in the window: the same picture as the headless runner's.
xdotool key --window "$wid" F12
for _ in $(seq 50); do [ -n "$(ls "$HOME/Pictures")" ] && break; sleep 0.1; done
saved=$(ls "$HOME/Pictures"/sortaval-Sortaval-*.png 2>/dev/null | head -n 1)
[ -n "$saved" ] || fail "F12 saved nothing in ~/Pictures"
cmp -s "$saved" "$tmp/headless.png" || { cp "$saved" "$tmp/headless.png" /tmp/x/; fail "F12 picture differs from the headless one"; }
xdotool key --window "$wid" Return

origin
placed="$X,$Y"
xdotool key --window "$wid" alt+F4 2>/dev/null || true
waitUntil 50 ended "$app" || true
kill -0 "$app" 2>/dev/null && fail "Alt+F4 did not end the program"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "exit status $rc"
[ ! -e "$sock" ] || fail "the socket was left behind"

# The next start opens where the window was (its frame where the window manager put it), and
# ended on the full screen, the program keeps the place the window had.
remembered=$(grep '^position=' "$XDG_CONFIG_HOME/sortaval/settings") || fail "no place remembered"
# The keys of Alt+F4, sent to a window that went away while they were down, are still down.
xdotool keyup Alt_L F4 2>/dev/null || true
"$tmp/sortaval" 2>"$tmp/app.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --classname '^sortaval$' | head -n 1) || fail "no window at the next start"
sleep 1.5
origin
[ "$X,$Y" = "$placed" ] || fail "the next start opened at $X,$Y, not at $placed"
xdotool key --window "$wid" F11
waitUntil 50 windowHasWidth "$wid" 1300 || true
[ "$WIDTH" = 1300 ] || fail "F11 at the next start: ${WIDTH}x${HEIGHT}"
stopProcesses "$app"
app=
[ "$(grep '^position=' "$XDG_CONFIG_HOME/sortaval/settings")" = "$remembered" ] ||
  fail "ended on the full screen: $(cat "$XDG_CONFIG_HOME/sortaval/settings"), not $remembered"
echo "ok: second start ${elapsed} ms"
