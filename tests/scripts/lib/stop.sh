# Ends the processes given (an empty word is skipped): each is asked to end, and one that has
# not ended two seconds later is killed, so that no X server or program outlives a test and
# holds its output open. A process here is often the timeout that bounds a program: asked to
# end, it hands the signal on; killed, it could not, so its own children are killed first.
stopProcesses() {
  local pid
  for pid in "$@"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    [ -n "$pid" ] || continue
    waitUntil 20 ended "$pid" || true
    pkill -KILL -P "$pid" 2>/dev/null || true
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
