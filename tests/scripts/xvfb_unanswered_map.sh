#!/usr/bin/env bash
# Under a window manager that never answers the window's map request (it takes the root
# window's redirection and maps nothing), the program does not wait for the map for ever: it
# runs with its window unmapped, also when a second start asks it to raise the window. Once
# the window is mapped (here by hand, the window manager gone) it shows the start screen;
# SIGTERM ends it with status 0 at either point.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
. "$(dirname "$0")/lib/stop.sh"
cleanup() {
    stopProcesses "${app:-}" "${holder:-}" "${xvfb:-}"
    rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
echo "shot $tmp/start.png" | timeout 60 "$build/sortaval-headless" --history "$build/history.dat"
startXvfb 800x600

# Starts the program under the holder; its window's id goes into wid.
start() {
    "$build/sortaval_test_holdmaps" >"$tmp/holder.out" &
    holder=$!
    for _ in $(seq 50); do grep -q holding "$tmp/holder.out" && break; sleep 0.1; done
    grep -q holding "$tmp/holder.out" || fail "the holder did not start"
    "$build/sortaval" --scale 1 2>"$tmp/app.log" &
    app=$!
    wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window made"
    sleep 1
    xwininfo -id "$wid" | grep -q IsUnMapped || fail "the window was mapped without the window manager"
}

# SIGTERM ends the program within five seconds, with status 0.
ends() {  # WHAT
    kill -TERM "$app"
    waitUntil 50 ended "$app" || true
    kill -0 "$app" 2>/dev/null && fail "$1: SIGTERM did not end the program"
    wait "$app" || fail "$1: exit status $?"
    app=
    [ ! -s "$tmp/app.log" ] || fail "$1: $(cat "$tmp/app.log")"
}

start
# A second start asks the first to bring its window up: that too waits for no map.
timeout 10 "$build/sortaval" --scale 1 2>"$tmp/second.log" || fail "the second start: status $?"
sleep 0.5
ends "the window unmapped, raised by a second start"
stopProcesses "$holder"
holder=

start
stopProcesses "$holder"
holder=
timeout 10 xdotool windowmap --sync "$wid"
read -r X Y < <(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}')
waitUntil 30 showsPicture "$X" "$Y" "$tmp/start.png" ||
  fail "mapped late, the window differs from the start screen in $differing pixels"
ends "the window mapped late"
echo "ok"
