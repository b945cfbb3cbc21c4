#!/usr/bin/env bash
# "Is It Chance?" in the real window: opened by the keyboard, its figures computed on a worker
# arrive through the post that wakes the program's wait for input, with no input after the
# keys: the window comes to show exactly what the headless runner shows once they are in.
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

# A history of 6,000 random draws, whose figures take a moment.
python3 - "$tmp/draws.csv" <<'PY'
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

Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"
"$build/sortaval" 2>"$tmp/app.log" &
app=$!
wid=$(timeout 10 xdotool search --sync --name '^Sortaval$' | head -n 1) || fail "no window appeared"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$wid")"
# The pointer stays off the window: nothing but the post can bring the figures in.
xdotool mousemove 799 599
for key in F10 Return Down Return; do
  xdotool key --window "$wid" "$key" 2>/dev/null
  sleep 0.2
done
same=
for _ in $(seq 150); do
  xwd -root -silent >"$tmp/screen.xwd"
  convert "$tmp/screen.xwd" -crop "640x480+$X+$Y" +repage "$tmp/window.png"
  diff=$(compare -metric AE "$tmp/window.png" "$tmp/headless.png" null: 2>&1 || true)
  if [ "$diff" = 0 ]; then same=1; break; fi
  sleep 0.2
done
[ -n "$same" ] || fail "the window never showed the figures (last: $diff pixels differ)"
# SIGTERM ends it as the window manager's close does, the worker's threads and all.
kill "$app"
for _ in $(seq 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app" 2>/dev/null; then fail "the program did not end"; fi
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || fail "exit status $rc: $(cat "$tmp/app.log")"
echo "xvfb chance ok"
