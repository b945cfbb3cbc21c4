#!/usr/bin/env bash
# Start-up of the real program against the least an SDL2 program does to show a window (the
# reference: SDL_Init, a window of the program's size at the same scale, its surface filled and
# updated, no compose sequences (XCOMPOSEFILE=/dev/null) as in the program; also as SDL sets it up by default,
# with an OpenGL-backed surface), under Xvfb: the
# time from the start of the process to the return of its first update of the window surface,
# taken by a preloaded shim that then ends the program. The two run in turn, many times, on
# one display; the script prints each one's median, the ratio of the medians and the median of
# the ratios of the runs side by side.
# Usage: bench/startup.sh BUILD [RUNS]   (default 40 runs of each; SCALE=N for --scale N;
# SORTAVAL=PATH runs another build's program against this build's reference)
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-40}
scale=${SCALE:-1}
program=${SORTAVAL:-$build/sortaval}
tmp=$(mktemp -d)
cleanup() {
    [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
median() { sort -n | awk '{a[NR] = $1} END {if (NR == 0) print "-"; else if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }

shim=$build/libsortaval_startup_shim.so
reference=$build/sortaval_startup_reference
[ -x "$program" ] && [ -f "$shim" ] && [ -x "$reference" ] || fail "build $build first"

# A store and settings of the program's own, so that no run touches the user's.
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"

Xvfb -displayfd 3 -screen 0 "$((640 * scale + 160))x$((480 * scale + 120))x24" -nolisten tcp \
    3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

# One run: the clock is read in this shell just before the program replaces it.
run() {  # LOG PROGRAM [ARG...]
    local log=$1
    shift
    (
        export STARTUP_LOG=$log LD_PRELOAD=$shim
        STARTUP_T0=$EPOCHREALTIME exec "$@"
    ) >/dev/null 2>>"$tmp/programs.log" || true
}

# Warm-up: the libraries and the history in the page cache.
for _ in 1 2 3; do
    run "$tmp/warmup" "$reference" --scale "$scale"
    run "$tmp/warmup" "$program" --scale "$scale"
done
for _ in $(seq "$runs"); do
    run "$tmp/reference" "$reference" --scale "$scale"
    run "$tmp/program" "$program" --scale "$scale"
    run "$tmp/default" "$reference" --scale "$scale" --default-surface
done
for what in program reference default; do
    [ "$(wc -l 2>/dev/null <"$tmp/$what" || echo 0)" -eq "$runs" ] ||
        fail "the $what did not present a frame in every run: $(cat "$tmp/programs.log")"
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
program=$(median <"$tmp/program")
ref=$(median <"$tmp/reference")
default=$(median <"$tmp/default")
paired=$(paste "$tmp/program" "$tmp/reference" | awk '{print $1 / $2}' | median)
echo "start to first presented frame, median of $runs runs at scale $scale:" \
     "program ${program} us, reference ${ref} us, ratio $(ratio "$program" "$ref")" \
     "(median of the paired ratios $(printf '%.2f' "$paired"));" \
     "reference with SDL's default surface ${default} us, ratio $(ratio "$program" "$default")"
