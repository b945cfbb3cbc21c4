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

# Every run of a program in a test is bounded, so that one that hangs fails its test within
# this many seconds instead of holding up the suite for ctest's ten minutes. Far above what
# any single run takes on a loaded machine in the sanitizer build.
runBound=120

# Runs the command bounded to $runBound seconds: past it, the command (and what it started) is
# stopped with TERM, ten seconds later with KILL, the status is 124 (137 after a KILL) and
# standard error says so. A shell function runs as it is: the programs it runs bound themselves.
bounded() {  # COMMAND...
  if [ "$(type -t "$1")" = function ]; then
    "$@"
    return
  fi
  local status=0
  timeout -k 10 "$runBound" "$@" || status=$?
  if [ "$status" = 124 ] || [ "$status" = 137 ]; then
    echo "FAIL: $*: still running after $runBound s, stopped" >&2
  fi
  return "$status"
}

# Runs the command bounded, with its standard output in $tmp/out, its standard error in
# $tmp/err and its exit status in $status, for the checks that follow.
capture() {  # COMMAND...
  status=0
  bounded "$@" >"$tmp/out" 2>"$tmp/err" || status=$?
}

# Runs the command bounded and checks its exit status only; its output is left as capture
# leaves it.
expectStatus() {  # STATUS COMMAND...
  local want=$1
  shift
  capture "$@"
  [ "$status" = "$want" ] || fail "$*: exit status $status, not $want: $(head -c 2000 "$tmp/err")"
}

# Runs the command bounded and checks its exit status and that its standard error holds the
# message: the usual check of a refusal. Its standard output is left in $tmp/out, its
# standard error in $tmp/err.
expectRun() {  # STATUS MESSAGE COMMAND...
  local message=$2
  expectStatus "$1" "${@:3}"
  grep -qF -- "$message" "$tmp/err" || fail "${*:3}: no \"$message\" in: $(head -c 2000 "$tmp/err")"
}

# As expectRun, where each line of the message must be a whole line of standard error.
expectRunLines() {  # STATUS MESSAGE COMMAND...
  local message=$2 line
  expectStatus "$1" "${@:3}"
  while IFS= read -r line; do
    grep -qxF -- "$line" "$tmp/err" || fail "${*:3}: no line \"$line\" in: $(head -c 2000 "$tmp/err")"
  done <<<"$message"
}

# As expectRun, where standard error must be the message and nothing else.
expectRunExactly() {  # STATUS MESSAGE COMMAND...
  local message=$2
  expectStatus "$1" "${@:3}"
  [ "$(cat "$tmp/err")" = "$message" ] || fail "${*:3}: standard error is not \"$message\" but: $(head -c 2000 "$tmp/err")"
}
