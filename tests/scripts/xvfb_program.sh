#!/usr/bin/env bash
# The real program in a real window: under Xvfb its 640 x 480 window shows exactly the
# pixels the headless runner renders; a second instance ends at once with status 0; clicking
# "Exit Program" ends it with status 0; the framebuffer hint keeps its memory small; an
# installed tree makes a new user's store and shows the box about the delivered history.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
. "$(dirname "$0")/lib/stop.sh"
cleanup() {
    stopProcesses "${app:-}" "${xvfb:-}"
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cp "$build/sortaval" "$build/history.dat" "$tmp/"
# The user's store in a directory of the test's own, present already: not a first start.
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

"$tmp/sortaval" 2>"$tmp/app.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window appeared"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
[ "$WIDTH" = 640 ] && [ "$HEIGHT" = 480 ] || fail "window is ${WIDTH}x${HEIGHT}, not 640x480 at scale 1"

xwd -root -silent > "$tmp/screen.xwd"
convert "$tmp/screen.xwd" -crop "640x480+$X+$Y" +repage "$tmp/window.png"
echo "shot $tmp/headless.png" | "$build/sortaval-headless" --history "$tmp/history.dat"
diff=$(compare -metric AE "$tmp/window.png" "$tmp/headless.png" null: 2>&1 || true)
[ "$diff" = 0 ] || fail "window differs from the headless rendering in $diff pixels"

rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
[ "$rss" -lt 60000 ] || fail "resident memory ${rss} kB: is the window surface backed by OpenGL?"

start=$(date +%s%N)
timeout 5 "$tmp/sortaval" 2>/dev/null || fail "second instance did not end with status 0"
elapsed=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$elapsed" -lt 3000 ] || fail "second instance took ${elapsed} ms"

xdotool mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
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
for _ in $(seq 50); do kill -0 "$bad" 2>/dev/null || break; sleep 0.1; done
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
sleep 1
cmp -s "$tmp/fresh/sortaval/history.dat" "$tmp/P/share/sortaval/history.dat" ||
  fail "the installed program did not make the store from its image"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xwd -root -silent > "$tmp/screen.xwd"
convert "$tmp/screen.xwd" -crop "640x480+$X+$Y" +repage "$tmp/first.png"
echo "shot $tmp/first-headless.png" | XDG_DATA_HOME=$tmp/fresh-headless "$build/sortaval-headless"
diff=$(compare -metric AE "$tmp/first.png" "$tmp/first-headless.png" null: 2>&1 || true)
[ "$diff" = 0 ] || fail "the first start's window differs from the headless rendering in $diff pixels"
xdotool key --window "$wid" Return
sleep 0.5
xdotool mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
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
  for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app" 2>/dev/null && fail "SIGTERM did not end the program (after a click: $click)"
  wait "$app" && rc=0 || rc=$?
  app=
  [ "$rc" = 0 ] || fail "SIGTERM ended the program with status $rc (after a click: $click)"
done

echo "ok: window matches headless, rss ${rss} kB, second instance ${elapsed} ms"
