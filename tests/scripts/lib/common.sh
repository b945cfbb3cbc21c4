# What every test script shares. Source it first: . "$(dirname "$0")/lib/common.sh"

# The test fails with the message.
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the command every tenth of a second until it succeeds, at most TRIES times; the status
# of the last try. For a condition to come true (a window, a size, a process gone), in place of
# a fixed sleep.
waitUntil() {  # TRIES COMMAND...
  local tries=$1
  shift
  for _ in $(seq "$tries"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Whether the process has ended.
ended() { ! kill -0 "$1" 2>/dev/null; }

# Runs the command (bounded to a minute) and checks its exit status and that its standard error
# holds the message: the usual check of a refusal. Its standard output is left in $tmp/out, its
# standard error in $tmp/err.
expectRun() {  # STATUS MESSAGE COMMAND...
  local want=$1 message=$2 status=0
  shift 2
  timeout 60 "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
  [ "$status" = "$want" ] || fail "$*: exit status $status, not $want: $(cat "$tmp/err")"
  grep -qF -- "$message" "$tmp/err" || fail "$*: no \"$message\" in: $(cat "$tmp/err")"
}
