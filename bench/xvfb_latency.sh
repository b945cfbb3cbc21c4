#!/usr/bin/env bash
# Click-to-present latency of the real program under Xvfb: opens the regression screen,
# presses and releases "Number UP" many times, and reports the median time from the mouse
# event leaving SDL_WaitEvent to the return of the next window-surface update (taken inside
# the program by a preloaded shim), for each scale asked for (default 1 2 4), with the
# program's resident memory; for the release, which repaints the chart, how much of it comes
# before the update of the window surface and how much is spent inside. The window's pixels
# are checked against the headless rendering. Beside it, on the same display, the least a bare
# SDL2 program spends to fill and update the same chart area (bench/latency/floor.cpp).
# Usage: bench/xvfb_latency.sh BUILD [SCALE...]
set -euo pipefail
build=$(cd "$1" && pwd)
shift
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 2 4)
presses=${PRESSES:-60}
tmp=$(mktemp -d)
cleanup() {
    [ -n "${app:-}" ] && kill "$app" 2>/dev/null || true
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
median() { sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

# What the window must show at the end, from the headless runner.
{
    echo 'button "Regression Analyses"'
    for _ in $(seq "$presses"); do echo "press 320 453"; echo "release 320 453"; done
    echo "shot $tmp/expected.png"
} | "$build/sortaval-headless" --history "$build/history.dat"

for scale in "${scales[@]}"; do
    case $scale in
        1) screen=800x600 ;;
        2) screen=1400x1000 ;;
        4) screen=2600x2000 ;;
        *) fail "no display size for scale $scale" ;;
    esac
    export XDG_DATA_HOME=$tmp/data-$scale XDG_CONFIG_HOME=$tmp/config-$scale
    mkdir -p "$XDG_DATA_HOME/sortaval"
    cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
    rm -f "$tmp/display"
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb=$!
    for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
    [ -s "$tmp/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$tmp/display")"
    read -r _ floor floorFill floorUpdate < <("$build/sortaval_latency_floor" "$scale" "$presses")
    log=$tmp/latency-$scale.log
    rm -f "$log"
    SORTAVAL_LATENCY_LOG=$log LD_PRELOAD=$build/libsortaval_latency_shim.so "$build/sortaval" 2>"$tmp/app.log" &
    app=$!
    wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window appeared"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$wid")"
    at() { echo $((X + $1 * scale)) $((Y + $2 * scale)); }
    xdotool mousemove $(at 145 350) click 1
    sleep 0.5
    rm -f "$log"
    xdotool mousemove $(at 320 453)
    for _ in $(seq "$presses"); do
        xdotool mousedown 1
        sleep 0.02
        xdotool mouseup 1
        sleep 0.02
    done
    sleep 0.5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
    xwd -root -silent >"$tmp/screen.xwd"
    convert "$tmp/screen.xwd" -crop "$((640 * scale))x$((480 * scale))+$X+$Y" +repage -sample "$((100 / scale))%" "$tmp/window.png"
    diff=$(compare -metric AE "$tmp/window.png" "$tmp/expected.png" null: 2>&1 || true)
    down=$(awk '$1 == "down" {print $2}' "$log" | median)
    up=$(awk '$1 == "up" {print $2}' "$log" | median)
    both=$(awk '{print $2}' "$log" | median)
    ours=$(awk '$1 == "up" {print $2 - $3}' "$log" | median)
    inside=$(awk '$1 == "up" {print $3}' "$log" | median)
    echo "scale $scale ($screen): median click to present ${both} us (press ${down} us, release ${up} us:" \
         "${ours} us before the window update and ${inside} us inside it; $(wc -l <"$log") events)," \
         "resident ${rss} kB, window differs from headless in ${diff} pixels;" \
         "a bare SDL2 program filling and updating the chart area: ${floor} us" \
         "(${floorFill} us filling, ${floorUpdate} us updating)"
    kill "$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
    app=
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
    xvfb=
done
