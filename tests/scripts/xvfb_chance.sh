#!/usr/bin/env bash
# "Is It Chance?" in the real window: opened by the keyboard, its figures computed on a worker
# arrive through the post that wakes the program's wait for input, with no input after the
# keys: the window comes to show exactly what the headless runner shows once they are in.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
    stopProcesses "${app:-}" "${xvfb:-}"
    rm -rf "$tmp"
}
trap cleanup EXIT

# A history of 6,000 random draws, whose figures take a moment.
timeout 60 python3 - "$tmp/draws.csv" <<'PY'
import datetime, random, sys
first = datetime.date(1990, 1, 27)
def date(i):
    if i <= 39:
        return first + datetime.timedelta(weeks=i)
    k = i - 40
    base = first + datetime.timedelta(weeks=39)
    return base + datetime.timedelta(days=4 + 7 * (k // 2) if k % 2 == 0 else 7 * (k // 2 + 1))
rng = random.Random(21)
with open(sys.argv[1], "w") as f:
    for i in range(6000):
        f.write(f"{i},{date(i).isoformat()}," + ",".join(map(str, sorted(rng.sample(range(1, 45), 6)))) + "\n")
PY
export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config
mkdir -p "$XDG_DATA_HOME/sortaval"
timeout 120 "$build/sortaval-data" import "$tmp/draws.csv" "$XDG_DATA_HOME/sortaval/history.dat" >/dev/null
cp "$XDG_DATA_HOME/sortaval/history.dat" "$tmp/history.dat"
printf 'menu "About" "Is It Chance?"\nshot %s\n' "$tmp/headless.png" |
  timeout 120 "$build/sortaval-headless" --history "$tmp/history.dat"
echo "shot $tmp/start.png" | timeout 120 "$build/sortaval-headless" --history "$tmp/history.dat"

startXvfb 800x600
startProgram "$tmp/app.log" "$build/sortaval"
waitForWindow "no window appeared" --name '^Sortaval$'
# The pointer stays off the window: nothing but the post can bring the figures in. The keys
# go once the start screen shows, one after the other in the window's queue.
xdo mousemove 799 599
expectWindow "the start screen" "$wid" "$tmp/start.png"
xdo key --window "$wid" F10 Return Down Return 2>/dev/null
waitUntil 150 showsPicture "$X" "$Y" "$tmp/headless.png" ||
  fail "the window never showed the figures (last: $differing pixels differ)"
# SIGTERM ends it as the window manager's close does, the worker's threads and all.
kill "$app"
waitUntil 50 ended "$app" || fail "the program did not end"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "exit status $rc: $(cat "$tmp/app.log")"
echo "xvfb chance ok"
