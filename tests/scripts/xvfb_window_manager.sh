#!/usr/bin/env bash
# The real program under a window manager (openbox on Xvfb), the one home of the second start
# of a running program: the window's class is the one the desktop entry names; a second start
# while the window is minimised and covered, and one while it is only covered, brings it back
# in front and ends at once with status 0, saying nothing; the first click after that lands
# where the pointer is; F12 saves the picture the headless runner renders; the next start
# opens where the window was, also when the program ended on the full screen. (The full
# screen itself is xvfb_scales.sh's.)
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
. "$(dirname "$0")/lib/wm.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
  stopProcesses "${app:-}" "${logo:-}" "${wm:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

cp "$build/sortaval" "$tmp/"
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/data
mkdir -p "$HOME/Pictures" "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
cp "$build/history.dat" "$tmp/copy.dat"
# The runner's pictures: the start screen, and back from a screen with the focus on the button
# that opened it.
echo "shot $tmp/start.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/copy.dat"
printf 'button "Frequency Analyses"\nkey Escape\nshot %s\n' "$tmp/headless.png" |
  timeout 60 "$build/sortaval-headless" --history "$tmp/copy.dat"
startXvfb 1300x1000
startWindowManager "$tmp/wm.log"

startProgram "$tmp/app.log" "$tmp/sortaval" --scale 1
waitForWindow "no window of class sortaval" --classname '^sortaval$'
waitUntil 50 windowIsFramed "$wid" || fail "the window manager did not take the window"
[ "$(timeout 10 xprop -id "$wid" WM_CLASS)" = 'WM_CLASS(STRING) = "sortaval", "sortaval"' ] || fail "$(timeout 10 xprop -id "$wid" WM_CLASS)"
# The store's socket beside its lock, for the user alone.
sock=$XDG_DATA_HOME/sortaval/history.dat.socket
waitUntil 50 test -S "$sock" || fail "no socket beside the lock"
[ "$(stat -c %a "$sock")" = 700 ] || [ "$(stat -c %a "$sock")" = 600 ] || fail "socket mode $(stat -c %a "$sock")"
expectWindow "the start screen" "$wid" "$tmp/start.png"

windowIsUnmapped() { ! windowIsMapped "$wid"; }
# The window minimised by the window manager (asked again if a request is passed over).
minimise() {
  for _ in $(seq 10); do
    xdo windowminimize "$wid" || true
    waitUntil 20 windowIsUnmapped && break
  done
  windowIsUnmapped || fail "the window did not minimise"
  waitUntil 50 windowIsIconic "$wid" || fail "the window manager did not mark the window minimised"
}
# The window restored, active and on top of the others.
inFront() {
  windowIsMapped "$wid" && [ "$(xdo getactivewindow)" = "$wid" ] &&
    [ "$(($(timeout 10 xprop -root _NET_CLIENT_LIST_STACKING | grep -o '0x[0-9a-f]*$')))" = "$wid" ]
}
# A second start: it ends at once with status 0, saying nothing, and the first one's window
# comes back in front, the first program still running, showing what it showed.
second_start() {  # PICTURE
  local start
  start=$(date +%s%N)
  timeout 5 "$tmp/sortaval" 2>"$tmp/second.log" || fail "second start: status $?"
  elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
  [ "$elapsed" -lt 3000 ] || fail "second start took ${elapsed} ms"
  [ ! -s "$tmp/second.log" ] || fail "second start: $(cat "$tmp/second.log")"
  waitUntil 50 inFront || {
    windowIsMapped "$wid" || fail "the window was not restored"
    [ "$(xdo getactivewindow)" = "$wid" ] || fail "the window is not in front"
    fail "the window is not on top of the others"
  }
  kill -0 "$app" || fail "the first program ended"
  expectWindow "the window brought back" "$wid" "$1"
}

# Minimised and covered by another window, then brought back by a second start.
minimise
timeout 120 xlogo -geometry 1300x1000+0+0 2>/dev/null &
logo=$!
programWindow=$wid
waitForWindow "no window to cover the program's" --class xlogo
logoWindow=$wid
wid=$programWindow
waitUntil 50 windowIsFramed "$logoWindow" || fail "the covering window did not show"
second_start "$tmp/start.png"

# Shown but covered: the other window activated over it, then a second start.
xdo windowactivate --sync "$logoWindow"
logoInFront() { [ "$(xdo getactivewindow)" = "$logoWindow" ]; }
waitUntil 50 logoInFront || fail "the covering window did not come in front"
second_start "$tmp/start.png"

# Again, with the pointer moved while the window is away to where "Frequency Analyses" is:
# the first click, without moving the pointer, lands there.
windowOrigin "$wid"
xdo mousemove $((X + 1 + 600)) $((Y + 39 + 100))
minimise
before="$X,$Y"
xdo mousemove $((X + 1 + 10 + 100)) $((Y + 39 + 260 + 17))
second_start "$tmp/start.png"
[ "$X,$Y" = "$before" ] || fail "restored at $X,$Y, not at $before"
xdo click 1
waitUntil 50 windowIsNamed "$wid" "Frequency Analyzer" || fail "the click after restoring missed: $(xdo getwindowname "$wid")"
xdo key --window "$wid" Escape
waitUntil 50 windowIsNamed "$wid" Sortaval || fail "Escape did not leave the screen"

# F12 in the window: the same picture as the headless runner's.
xdo key --window "$wid" F12
waitUntil 50 compgen -G "$HOME/Pictures/sortaval-Sortaval-*.png" >/dev/null || fail "F12 saved nothing in ~/Pictures"
saved=$(compgen -G "$HOME/Pictures/sortaval-Sortaval-*.png" | head -n 1)
cmp -s "$saved" "$tmp/headless.png" || fail "F12 picture differs from the headless one"
xdo key --window "$wid" Return

windowOrigin "$wid"
placed="$X,$Y"
xdo key --window "$wid" alt+F4 2>/dev/null || true
waitUntil 50 ended "$app" || fail "Alt+F4 did not end the program"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "exit status $rc"
[ ! -e "$sock" ] || fail "the socket was left behind"

# The next start opens where the window was (its frame where the window manager put it), and
# ended on the full screen, the program keeps the place the window had.
remembered=$(grep '^position=' "$XDG_CONFIG_HOME/sortaval/settings") || fail "no place remembered"
# The keys of Alt+F4, sent to a window that went away while they were down, are still down.
xdo keyup Alt_L F4 2>/dev/null || true
startProgram "$tmp/app.log" "$tmp/sortaval"
waitForWindow "no window at the next start" --classname '^sortaval$'
waitUntil 50 windowIsFramed "$wid" || fail "the window manager did not take the window at the next start"
waitUntil 50 windowIsAt "$wid" "${placed%,*}" "${placed#*,}" || fail "the next start opened at $X,$Y, not at $placed"
xdo key --window "$wid" F11
waitUntil 50 windowHasWidth "$wid" 1300 || fail "F11 at the next start: ${WIDTH}x${HEIGHT}"
stopProcesses "$app"
app=
[ "$(grep '^position=' "$XDG_CONFIG_HOME/sortaval/settings")" = "$remembered" ] ||
  fail "ended on the full screen: $(cat "$XDG_CONFIG_HOME/sortaval/settings"), not $remembered"
echo "ok: second start ${elapsed} ms"
