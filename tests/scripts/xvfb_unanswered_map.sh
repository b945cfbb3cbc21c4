#!/usr/bin/env bash
# Under a window manager that never answers the window's map request (it takes the root
# window's redirection and maps nothing), the program does not wait for the map for ever: it
# runs with its window unmapped, also when a second start asks it to raise the window (the
# second start's own case here: the raise of a window that is never mapped). Once the window
# is mapped (here by hand, the window manager gone) it shows the start screen; SIGTERM ends
# it with status 0 at either point.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
    stopProcesses "${app:-}" "${holder:-}" "${xvfb:-}"
    rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
cp "$build/history.dat" "$tmp/headless.dat"
echo "shot $tmp/start.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/headless.dat"
startXvfb 800x600

# Starts the program under the holder; its window's id goes into wid. The window's map
# request goes to the holder, which maps nothing: the window stays unmapped (nothing else
# could map it, so there is nothing to wait for).
start() {
    timeout 300 "$build/sortaval_test_holdmaps" >"$tmp/holder.out" &
    holder=$!
    waitUntil 50 grep -q holding "$tmp/holder.out" || fail "the holder did not start"
    startProgram "$tmp/app.log" "$build/sortaval" --scale 1
    waitForWindow "no window made" --name '^Sortaval$'
    timeout 10 xwininfo -id "$wid" | grep -q IsUnMapped || fail "the window was mapped without the window manager"
}

# SIGTERM ends the program within five seconds, with status 0.
ends() {  # WHAT
    kill -TERM "$app"
    waitUntil 50 ended "$app" || fail "$1: SIGTERM did not end the program"
    wait "$app" || fail "$1: exit status $?"
    app=
    [ ! -s "$tmp/app.log" ] || fail "$1: $(cat "$tmp/app.log")"
}

start
# A second start asks the first to bring its window up: that too waits for no map. The first
# queues the raise before it answers, so the raise comes before the signal's quit.
timeout 10 "$build/sortaval" --scale 1 2>"$tmp/second.log" || fail "the second start: status $?"
ends "the window unmapped, raised by a second start"
stopProcesses "$holder"
holder=

start
stopProcesses "$holder"
holder=
xdo windowmap --sync "$wid"
expectWindow "mapped late, the window" "$wid" "$tmp/start.png"
ends "the window mapped late"
echo "ok"
