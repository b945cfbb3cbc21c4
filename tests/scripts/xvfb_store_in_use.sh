#!/usr/bin/env bash
# The program always shows itself. While another program holds the store's lock, a start
# shows a box in its own window naming that program, and opens the start screen (the runner's
# pixels) when it ends; OK on the box ends the program with status 1 instead. Later starts
# while it waits raise it (a second start's own case here: answered by a program that has no
# store yet). A running program answers a second start while idle connections hold its
# socket.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
. "$(dirname "$0")/lib/stop.sh"
. "$(dirname "$0")/lib/xvfb.sh"
build=$1
tmp=$(mktemp -d)
cleanup() {
  stopProcesses "${app:-}" "${holder:-}" "${idle:-}" "${xvfb:-}"
  rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data
store=$XDG_DATA_HOME/sortaval/history.dat
mkdir -p "$HOME" "$XDG_DATA_HOME/sortaval"
cp "$build/history.dat" "$store"
startXvfb 800x600

cp "$build/history.dat" "$tmp/delivered.dat"
echo "shot $tmp/headless.png" | timeout 60 "$build/sortaval-headless" --history "$tmp/delivered.dat"

# Whether the program's standard error holds the box's line alone, which names the holder.
saysMessage() {
  [ "$(cat "$tmp/app.log")" = "sortaval: The draw history $store is in use by \"flock -x -o history.dat.lock sleep 60\" (process $holder). Sortaval opens when that ends; OK closes Sortaval." ]
}
# Another writer holds the lock: flock(1) keeps it while its command runs (with -o, in itself
# alone, so that the lock goes with it), $holder until freeStore.
storeIsHeld() { ! flock -n "$store.lock" true 2>/dev/null; }
holdStore() {
  (cd "$XDG_DATA_HOME/sortaval" && exec flock -x -o history.dat.lock sleep 60) &
  holder=$!
  waitUntil 50 storeIsHeld || fail "the lock was not taken"
}
freeStore() {
  local sleeper
  sleeper=$(pgrep -P "$holder" || true)
  kill "$holder" $sleeper
  wait "$holder" 2>/dev/null || true
  holder=
}

holdStore
startProgram "$tmp/app.log" "$build/sortaval"
waitForWindow "no window while the store is held" --name '^Sortaval$'
waitUntil 50 saysMessage || fail "held store: $(cat "$tmp/app.log")"
waitUntil 50 windowIsMapped "$wid" || fail "the box's window did not show"
windowGeometry "$wid"
showsPicture "$X" "$Y" "$tmp/headless.png" && fail "the start screen showed while the store was held"
# Two more starts while the first waits: each raises the first and ends at once, saying
# nothing; only the first shows the box.
for start in second third; do
  set +e
  timeout 10 "$build/sortaval" >"$tmp/$start.out" 2>"$tmp/$start.err"
  status=$?
  set -e
  [ "$status" = 0 ] && [ ! -s "$tmp/$start.err" ] || fail "a $start start while the first waits: status $status: $(cat "$tmp/$start.err")"
done
[ "$(xdo search --name '^Sortaval$' | wc -l)" = 1 ] || fail "more than one window while the first start waits"
freeStore
expectPicture "the start screen when the store came free" "$X" "$Y" "$tmp/headless.png"
kill -0 "$app" 2>/dev/null || fail "the program ended"

# Idle connections on the running program's socket keep no second start waiting: it is
# answered and ends with status 0, saying nothing.
timeout 60 perl -MIO::Socket::UNIX -e '
  my @c = map { IO::Socket::UNIX->new(Peer => $ARGV[0]) or die "connect: $!" } 1 .. 8;
  print "connected\n"; STDOUT->flush; sleep 30' "$store.socket" >"$tmp/idle.log" &
idle=$!
waitUntil 50 grep -q connected "$tmp/idle.log" || fail "the idle connections were not made"
begin=$(date +%s%N)
set +e
timeout 10 "$build/sortaval" >"$tmp/second.out" 2>"$tmp/second.err"
status=$?
set -e
elapsed=$(( ($(date +%s%N) - begin) / 1000000 ))
[ "$status" = 0 ] || fail "second start beside 8 idle connections: status $status"
[ ! -s "$tmp/second.err" ] || fail "second start beside 8 idle connections: $(cat "$tmp/second.err")"
stopProcesses "$idle"
idle=
xdo mousemove $((X + 1 + 259 + 60)) $((Y + 39 + 260 + 35)) click 1
waitUntil 50 ended "$app" || fail "Exit Program did not end the program"
wait "$app" || fail "Exit Program: status $?"
app=

# OK on the box gives up: status 1, nothing written.
holdStore
cp "$store" "$tmp/store.orig"
startProgram "$tmp/app.log" "$build/sortaval"
waitForWindow "no window while the store is held" --name '^Sortaval$'
waitUntil 50 saysMessage || fail "held store: $(cat "$tmp/app.log")"
waitUntil 50 windowIsMapped "$wid" || fail "the box's window did not show"
xdo key --window "$wid" Return 2>/dev/null || true
waitUntil 50 ended "$app" || fail "OK on the box did not end the program"
wait "$app" && status=0 || status=$?
app=
[ "$status" = 1 ] || fail "OK on the box: status $status"
cmp -s "$store" "$tmp/store.orig" || fail "the store was written"
freeStore

# Started without a standard error while the store is held: the box's line goes nowhere, not
# into the display's connection; the program opens when the store comes free, listens on its
# socket, and ends at SIGTERM.
holdStore
timeout 300 "$build/sortaval" 2>&- &
app=$!
waitForWindow "no window without a standard error" --name '^Sortaval$'
freeStore
# Read from /proc/locks rather than by taking the lock: a probe that takes it could be what
# the program's watcher sees as the store still in use, each time it looks.
holdsALock() { awk -v pid="$1" '$5 == pid { found = 1 } END { exit !found }' /proc/locks; }
waitUntil 150 holdsALock "$(programOf "$app")" || fail "the store did not open without a standard error"
[ -S "$store.socket" ] || fail "no socket without a standard error"
kill -TERM "$app"
waitUntil 30 ended "$app" || fail "SIGTERM did not end a program started without a standard error"
wait "$app" || fail "started without a standard error: status $?"
app=
echo "ok: second start beside 8 idle connections ${elapsed} ms"
