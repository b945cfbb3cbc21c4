#!/usr/bin/env bash
# The real program in a real window: under Xvfb its 640 x 480 window shows exactly the
# pixels the headless runner renders; a second instance ends at once with status 0; clicking
# "Exit Program" ends it with status 0; under no window manager F4 alone leaves it open and
# Alt+F4 ends it; the framebuffer hint keeps its memory small; an
# installed tree makes a new user's store and shows the box about the delivered history.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
. "$(dirname "$0")/lib/stop.sh"
cleanup() {
    stopProcesses "${app:-}" "${xvfb:-}"
    rm -rf "$tmp"
}
trap cleanup EXIT

cp "$build/sortaval" "$build/history.dat" "$tmp/"
# The user's store in a directory of the test's own, present already: not a first start.
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
startXvfb 800x600

"$tmp/sortaval" 2>"$tmp/app.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window appeared"
windowGeometry "$wid"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "window is ${WIDTH}x${HEIGHT}, not 640x480 at scale 1"

echo "shot $tmp/headless.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/history.dat"
waitUntil 30 showsPicture "$X" "$Y" "$tmp/headless.png" ||
  fail "window differs from the headless rendering in $differing pixels"

rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
[ "$rss" -lt 60000 ] || fail "resident memory ${rss} kB: is the window surface backed by OpenGL?"

start=$(date +%s%N)
timeout 5 "$tmp/sortaval" 2>/dev/null || fail "second instance did not end with status 0"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 3000 ] || fail "second instance took ${elapsed} ms"

xdotool mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
waitUntil 50 ended "$app" || true
if kill -0 "$app" 2>/dev/null; then fail "Exit Program did not end the program"; fi
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "exit status $rc"
# A damaged store: a message box names the file, its default OK ends the program with status
# 1, and the file is left as it was.
mkdir -p "$tmp/damaged/sortaval"
head -c 700 "$build/history.dat" > "$tmp/damaged/sortaval/history.dat"
cp "$tmp/damaged/sortaval/history.dat" "$tmp/damaged.orig"
XDG_DATA_HOME=$tmp/damaged "$tmp/sortaval" 2>"$tmp/damaged.log" &
bad=$!
box=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no message box for a damaged store"
sleep 0.5
xdotool key --window "$box" Return 2>/dev/null || true
waitUntil 50 ended "$bad" || true
if kill -0 "$bad" 2>/dev/null; then kill -9 "$bad"; fail "Return on the message box did not end the program"; fi
wait "$bad" && rc=0 || rc=$?
[ "$rc" = 1 ] || fail "damaged store: exit status $rc, not 1"
grep -q "damaged/sortaval/history.dat" "$tmp/damaged.log" || fail "damaged store: message does not name the file"
cmp -s "$tmp/damaged/sortaval/history.dat" "$tmp/damaged.orig" || fail "damaged store was written"

# Installed at a prefix and started on a fresh data directory: the store is made from the
# installed image, and the window shows the box about the delivered history over the start
# screen, as the runner renders it; Return closes it and "Exit Program" ends with status 0.
cmake --install "$build" --prefix "$tmp/P" >/dev/null
XDG_DATA_HOME=$tmp/fresh "$tmp/P/bin/sortaval" 2>"$tmp/installed.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "the installed program showed no window"
windowGeometry "$wid"
echo "shot $tmp/first-headless.png" | XDG_DATA_HOME=$tmp/fresh-headless timeout 60 "$build/sortaval-headless"
waitUntil 30 showsPicture "$X" "$Y" "$tmp/first-headless.png" ||
  fail "the first start's window differs from the headless rendering in $differing pixels"
cmp -s "$tmp/fresh/sortaval/history.dat" "$tmp/P/share/sortaval/history.dat" ||
  fail "the installed program did not make the store from its image"
xdotool key --window "$wid" Return
sleep 0.5
xdotool mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
waitUntil 50 ended "$app" || true
if kill -0 "$app" 2>/dev/null; then fail "the installed program did not end"; fi
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "the installed program ended with status $rc"

# SIGTERM, as at the end of a session, closes the program as the window manager's close does:
# at once and with status 0, as soon as its window shows and again after a click.
for click in no yes; do
  "$tmp/sortaval" 2>"$tmp/term.log" &
  app=$!
  wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window to end"
  if [ "$click" = yes ]; then
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    xdotool mousemove $((X + 10)) $((Y + 10)) click 1
    sleep 0.2
  fi
  kill -TERM "$app"
  waitUntil 50 ended "$app" || true
  kill -0 "$app" 2>/dev/null && fail "SIGTERM did not end the program (after a click: $click)"
  wait "$app" && rc=0 || rc=$?
  app=
  [ "$rc" = 0 ] || fail "SIGTERM ended the program with status $rc (after a click: $click)"
done

# With no window manager, nothing closes windows on Alt+F4 but the program itself: F4 alone
# leaves it open (F12 after it still saves a picture), and Alt+F4, after Return on the box that
# tells where the picture went, ends it with status 0.
mkdir -p "$tmp/keys-home/Pictures"
HOME=$tmp/keys-home "$tmp/sortaval" 2>"$tmp/keys.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window for the keys"
windowGeometry "$wid"
timeout 10 xdotool mousemove $((X + 320)) $((Y + 200))
timeout 10 xdotool windowfocus --sync "$wid" 2>/dev/null || true
timeout 10 xdotool key F4 F12
waitUntil 50 compgen -G "$tmp/keys-home/Pictures/*.png" >/dev/null || fail "F12 after F4 saved no picture"
ended "$app" && fail "F4 without Alt ended the program"
timeout 10 xdotool key Return alt+F4
waitUntil 50 ended "$app" || fail "Alt+F4 did not end the program under no window manager"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "Alt+F4 ended the program with status $rc"

echo "ok: window matches headless, rss ${rss} kB, second instance ${elapsed} ms"
