#!/usr/bin/env bash
# The real program in a real window: under Xvfb its 640 x 480 window shows exactly the
# pixels the headless runner renders; clicking "Exit Program" ends it with status 0; under no window manager F4 alone leaves it open and
# Alt+F4 ends it; the framebuffer hint keeps its memory small; an
# installed tree makes a new user's store and shows the box about the delivered history. (A
# second start is xvfb_window_manager.sh's.)
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
    stopProcesses "${app:-}" "${bad:-}" "${xvfb:-}"
    rm -rf "$tmp"
}
trap cleanup EXIT

cp "$build/sortaval" "$build/history.dat" "$tmp/"
# The user's store in a directory of the test's own, present already: not a first start.
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
startXvfb 800x600

startProgram "$tmp/app.log" "$tmp/sortaval"
waitForWindow "no window appeared" --name '^Sortaval$'
windowGeometry "$wid"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "window is ${WIDTH}x${HEIGHT}, not 640x480 at scale 1"

echo "shot $tmp/headless.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/history.dat"
expectPicture "the window" "$X" "$Y" "$tmp/headless.png"

rss=$(awk '/VmRSS/ {print $2}' "/proc/$(programOf "$app")/status")
[ "$rss" -lt 60000 ] || fail "resident memory ${rss} kB: is the window surface backed by OpenGL?"

xdo mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
waitUntil 50 ended "$app" || fail "Exit Program did not end the program"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "exit status $rc"
# A damaged store: a message box names the file, its default OK ends the program with status
# 1, and the file is left as it was.
mkdir -p "$tmp/damaged/sortaval"
head -c 700 "$build/history.dat" > "$tmp/damaged/sortaval/history.dat"
cp "$tmp/damaged/sortaval/history.dat" "$tmp/damaged.orig"
XDG_DATA_HOME=$tmp/damaged startProgram "$tmp/damaged.log" "$tmp/sortaval"
bad=$app app=
waitForWindow "no message box for a damaged store" --name '^Sortaval$'
waitUntil 50 windowIsMapped "$wid" || fail "the message box for a damaged store did not show"
xdo key --window "$wid" Return 2>/dev/null || true
waitUntil 50 ended "$bad" || fail "Return on the message box did not end the program"
wait "$bad" && rc=0 || rc=$?
bad=
[ "$rc" = 1 ] || fail "damaged store: exit status $rc, not 1"
grep -q "damaged/sortaval/history.dat" "$tmp/damaged.log" || fail "damaged store: message does not name the file"
cmp -s "$tmp/damaged/sortaval/history.dat" "$tmp/damaged.orig" || fail "damaged store was written"

# Installed at a prefix and started on a fresh data directory: the store is made from the
# installed image, and the window shows the box about the delivered history over the start
# screen, as the runner renders it; Return closes it and "Exit Program" ends with status 0.
timeout 120 cmake --install "$build" --prefix "$tmp/P" >/dev/null
XDG_DATA_HOME=$tmp/fresh startProgram "$tmp/installed.log" "$tmp/P/bin/sortaval"
waitForWindow "the installed program showed no window" --name '^Sortaval$'
windowGeometry "$wid"
echo "shot $tmp/first-headless.png" | XDG_DATA_HOME=$tmp/fresh-headless timeout 60 "$build/sortaval-headless"
printf 'key Return\nshot %s\n' "$tmp/first-closed.png" | XDG_DATA_HOME=$tmp/fresh-closed timeout 60 "$build/sortaval-headless"
expectPicture "the first start's window" "$X" "$Y" "$tmp/first-headless.png"
cmp -s "$tmp/fresh/sortaval/history.dat" "$tmp/P/share/sortaval/history.dat" ||
  fail "the installed program did not make the store from its image"
xdo key --window "$wid" Return
expectPicture "the first start's window with the box closed" "$X" "$Y" "$tmp/first-closed.png"
xdo mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
waitUntil 50 ended "$app" || fail "the installed program did not end"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "the installed program ended with status $rc"

# SIGTERM, as at the end of a session, closes the program as the window manager's close does:
# at once and with status 0, as soon as its window shows and again after a click.
for click in no yes; do
  startProgram "$tmp/term.log" "$tmp/sortaval"
  waitForWindow "no window to end" --name '^Sortaval$'
  if [ "$click" = yes ]; then
    windowGeometry "$wid"
    xdo mousemove $((X + 10)) $((Y + 10)) click 1
    # A click on the caption shows nothing to wait for: a moment is left for it to come in
    # before the signal.
    sleep 0.2
  fi
  kill -TERM "$app"
  waitUntil 50 ended "$app" || fail "SIGTERM did not end the program (after a click: $click)"
  wait "$app" && rc=0 || rc=$?
  app=
  [ "$rc" = 0 ] || fail "SIGTERM ended the program with status $rc (after a click: $click)"
done

# With no window manager, nothing closes windows on Alt+F4 but the program itself: F4 alone
# leaves it open (F12 after it still saves a picture), and Alt+F4, after Return on the box that
# tells where the picture went, ends it with status 0.
mkdir -p "$tmp/keys-home/Pictures"
HOME=$tmp/keys-home startProgram "$tmp/keys.log" "$tmp/sortaval"
waitForWindow "no window for the keys" --name '^Sortaval$'
windowGeometry "$wid"
xdo mousemove $((X + 320)) $((Y + 200))
xdo windowfocus --sync "$wid" 2>/dev/null || true
xdo key F4 F12
waitUntil 50 compgen -G "$tmp/keys-home/Pictures/*.png" >/dev/null || fail "F12 after F4 saved no picture"
ended "$app" && fail "F4 without Alt ended the program"
xdo key Return alt+F4
waitUntil 50 ended "$app" || fail "Alt+F4 did not end the program under no window manager"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "Alt+F4 ended the program with status $rc"

echo "ok: window matches headless, rss ${rss} kB"
