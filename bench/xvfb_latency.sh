#!/usr/bin/env bash
# Click-to-present latency of the real program under Xvfb, side by side with a bare SDL2
# program (bench/latency/floor.cpp) that gets the same clicks and fills and updates the same
# rectangles. For each scale asked for (default 1 2 4) the two run at once on twin Xvfb
# displays of the same size; the program opens the regression screen, and "Number UP" is
# pressed and released many times, the clicks going to the program and to the bare program in
# turn. A preloaded shim (bench/latency/shim.cpp) times both the same way: from the mouse event
# leaving SDL_WaitEvent to the return of the next window-surface update. The script prints,
# for the press and for the release apart, each one's median and the ratio program / bare,
# and for each how much comes before the update and how much is spent inside (medians of
# each part); the program's resident memory; and whether its window shows what the headless
# runner renders. At scales 3 and up the program has the X server enlarge its picture; so does
# the bare program with BARE_SCALING=server (otherwise it fills its window's surface at the
# full size); SORTAVAL_SERVER_SCALING=0 has the program widen the picture itself. Then, as a
# person sees it, the same clicks injected with XTest and timed to each window's last DAMAGE
# notice (bench/latency/seen.cpp), program against bare, alternating; SORTAVAL=PATH runs
# another build's program against this build's tools (to compare two builds of the program).
# Usage: bench/xvfb_latency.sh BUILD [SCALE...]   (PRESSES=N clicks, default 60)
set -euo pipefail
build=$(cd "$1" && pwd)
shift
scales=("$@")
[ ${#scales[@]} -gt 0 ] || scales=(1 2 4)
presses=${PRESSES:-60}
program=${SORTAVAL:-$build/sortaval}
bareByServer=
[ "${BARE_SCALING:-}" = server ] && bareByServer=1
warmup=3
tmp=$(mktemp -d)
pids=()
stopAll() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
    pids=()
}
cleanup() {
    stopAll
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
median() { sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }

# What the window must show at the end, from the headless runner.
{
    echo 'button "Regression Analyses"'
    for _ in $(seq $((presses + warmup))); do echo "press 320 453"; echo "release 320 453"; done
    echo "shot $tmp/expected.png"
} | "$build/sortaval-headless" --history "$build/history.dat"

# Starts an Xvfb of the size given; its display goes into the variable NAME.
startDisplay() {  # NAME SIZE
    rm -f "$tmp/$1.display"
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp 3>"$tmp/$1.display" 2>"$tmp/$1.xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$tmp/$1.display" ] && break; sleep 0.1; done
    [ -s "$tmp/$1.display" ] || fail "Xvfb did not start"
    printf -v "$1" ':%s' "$(cat "$tmp/$1.display")"
}

# A few clicks at the pointer, not timed, before the timed ones.
warmUp() {  # DISPLAY
    for _ in $(seq "$warmup"); do
        DISPLAY=$1 xdotool mousedown 1
        sleep 0.02
        DISPLAY=$1 xdotool mouseup 1
        sleep 0.02
    done
}

# The rectangles of the last event of a kind in a shim log.
rectsOf() {  # LOG KIND
    awk -v k="$2" '$1 == k {r = ""; for (i = 4; i <= NF; ++i) r = r (r == "" ? "" : " ") $i} END {print r}' "$1"
}

for scale in "${scales[@]}"; do
    case $scale in
        1) screen=800x600 ;;
        2) screen=1400x1000 ;;
        3) screen=2000x1560 ;;
        4) screen=2600x2000 ;;
        *) fail "no display size for scale $scale" ;;
    esac
    export XDG_DATA_HOME=$tmp/data-$scale XDG_CONFIG_HOME=$tmp/config-$scale
    mkdir -p "$XDG_DATA_HOME/sortaval"
    cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
    startDisplay programDisplay "$screen"
    startDisplay bareDisplay "$screen"
    programLog=$tmp/program-$scale.log
    bareLog=$tmp/bare-$scale.log
    rm -f "$programLog" "$bareLog"

    DISPLAY=$programDisplay SORTAVAL_LATENCY_LOG=$programLog \
        LD_PRELOAD=$build/libsortaval_latency_shim.so "$program" --scale "$scale" \
        2>"$tmp/app.log" &
    app=$!
    pids+=("$app")
    wid=$(DISPLAY=$programDisplay timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) ||
        fail "no window appeared"
    sleep 1
    eval "$(DISPLAY=$programDisplay xdotool getwindowgeometry --shell "$wid")"
    programX=$X programY=$Y
    DISPLAY=$programDisplay xdotool mousemove $((X + 145 * scale)) $((Y + 350 * scale)) click 1
    sleep 0.5
    rm -f "$programLog"
    DISPLAY=$programDisplay xdotool mousemove $((X + 320 * scale)) $((Y + 453 * scale))
    warmUp "$programDisplay"
    sleep 0.2
    # The bare program updates what the program updated for the same event.
    pressRects=$(rectsOf "$programLog" down)
    releaseRects=$(rectsOf "$programLog" up)
    [ -n "$pressRects" ] && [ -n "$releaseRects" ] || fail "the program presented nothing for a click"
    rm -f "$programLog"

    bareArgs=()
    [ -n "$bareByServer" ] && [ "$scale" -gt 2 ] && bareArgs=(--server)
    DISPLAY=$bareDisplay SORTAVAL_LATENCY_LOG=$bareLog \
        LD_PRELOAD=$build/libsortaval_latency_shim.so \
        "$build/sortaval_latency_floor" "$scale" "$pressRects" "$releaseRects" \
        "${bareArgs[@]}" 2>>"$tmp/app.log" &
    pids+=($!)
    bareWid=$(DISPLAY=$bareDisplay timeout 10 xdotool search --sync --name '^Latency floor$' | head -n 1) ||
        fail "the bare program's window did not appear"
    sleep 1
    eval "$(DISPLAY=$bareDisplay xdotool getwindowgeometry --shell "$bareWid")"
    DISPLAY=$bareDisplay xdotool mousemove $((X + 320 * scale)) $((Y + 453 * scale))
    warmUp "$bareDisplay"
    sleep 0.2
    rm -f "$bareLog"

    # The clicks, in turn: each program's press, then each one's release.
    for _ in $(seq "$presses"); do
        for event in mousedown mouseup; do
            DISPLAY=$programDisplay xdotool "$event" 1
            sleep 0.02
            DISPLAY=$bareDisplay xdotool "$event" 1
            sleep 0.02
        done
    done
    sleep 0.5
    rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
    DISPLAY=$programDisplay xwd -root -silent >"$tmp/screen.xwd"
    convert "$tmp/screen.xwd" -crop "$((640 * scale))x$((480 * scale))+$programX+$programY" +repage \
        -sample 640x480 "$tmp/window.png"
    diff=$(compare -metric AE "$tmp/window.png" "$tmp/expected.png" null: 2>&1 || true)
    [ "$(awk '$1 == "down"' "$programLog" | wc -l)" -eq "$presses" ] &&
        [ "$(awk '$1 == "up"' "$programLog" | wc -l)" -eq "$presses" ] ||
        fail "the program did not present every click"
    [ "$(wc -l <"$bareLog")" -eq $((2 * presses)) ] || fail "the bare program did not present every click"
    down=$(awk '$1 == "down" {print $2}' "$programLog" | median)
    up=$(awk '$1 == "up" {print $2}' "$programLog" | median)
    downOurs=$(awk '$1 == "down" {print $2 - $3}' "$programLog" | median)
    downInside=$(awk '$1 == "down" {print $3}' "$programLog" | median)
    ours=$(awk '$1 == "up" {print $2 - $3}' "$programLog" | median)
    inside=$(awk '$1 == "up" {print $3}' "$programLog" | median)
    bareDownInside=$(awk '$1 == "down" {print $3}' "$bareLog" | median)
    bareInside=$(awk '$1 == "up" {print $3}' "$bareLog" | median)
    bareDown=$(awk '$1 == "down" {print $2}' "$bareLog" | median)
    bareUp=$(awk '$1 == "up" {print $2}' "$bareLog" | median)
    # What a person sees: the same clicks injected with XTest, timed to each window's last
    # DAMAGE notice, the program and the bare program in turn (bench/latency/seen.cpp).
    seen="seen: not measured (no sortaval_latency_seen)"
    if [ -x "$build/sortaval_latency_seen" ]; then
        seen=$(timeout 300 "$build/sortaval_latency_seen" "$presses" \
            "$programDisplay" "$wid" $((programX + 320 * scale)) $((programY + 453 * scale)) \
            "$bareDisplay" "$bareWid" $((X + 320 * scale)) $((Y + 453 * scale))) ||
            fail "the seen clicks: $seen"
    fi
    bareHow="bare"
    [ ${#bareArgs[@]} -gt 0 ] && bareHow="bare scaled by the X server"
    echo "scale $scale ($screen, $presses clicks, medians, against the $bareHow):" \
         "press ${down} us / bare ${bareDown} us = $(ratio "$down" "$bareDown")" \
         "(before the window update and inside it: ${downOurs} + ${downInside} us / bare" \
         "$(awk '$1 == "down" {print $2 - $3}' "$bareLog" | median) + ${bareDownInside} us);" \
         "release ${up} us / bare ${bareUp} us = $(ratio "$up" "$bareUp")" \
         "(${ours} + ${inside} us / bare $(awk '$1 == "up" {print $2 - $3}' "$bareLog" | median)" \
         "+ ${bareInside} us);" \
         "$seen (program / bare);" \
         "resident ${rss} kB; window differs from headless in ${diff} pixels;" \
         "updated: press [$pressRects], release [$releaseRects]"
    stopAll
done
