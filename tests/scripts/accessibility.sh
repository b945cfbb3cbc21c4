#!/usr/bin/env bash
# The program as a screen reader sees it, on a private session bus with the AT-SPI bus launcher
# and registry, the program under Xvfb:
# - accessibility off (GSettings in memory starts it off): the program asks, loads no bridge and
#   connects to nothing of the accessibility bus; with no session bus it connects to nothing
#   but the X server;
# - accessibility on, the program installed: the start screen's ten buttons, "Exit Program" and the About and Help
#   menus are read; "Regression Analyses" pressed through AT-SPI opens the screen with the
#   pixels of a click, and its chart says the figures the data tool reports; Number UP and a
#   focus given through AT-SPI follow; "About Sortaval" shows a modal dialog whose OK closes
#   it; on the entry screen 3, 11, 17, 26, 35 and 44 toggled through AT-SPI are checked and
#   shown as clicks show them (lib/a11y_client.py).
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
py=/usr/bin/python3
client=$here/lib/a11y_client.py
. "$here/lib/common.sh"

if [ -z "${A11Y_TEST_DIR:-}" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  # A session bus of the test's own that starts no service: the test starts what it needs.
  cat >"$tmp/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
  A11Y_TEST_DIR=$tmp timeout 540 dbus-run-session --config-file="$tmp/bus.conf" -- \
    bash "$0" "$build"
  exit
fi

tmp=$A11Y_TEST_DIR
. "$here/lib/stop.sh"
. "$here/lib/xvfb.sh"
cleanup() { stopProcesses "${app:-}" "${launcher:-}" "${xvfb:-}"; }
trap cleanup EXIT
export GSETTINGS_BACKEND=memory XDG_RUNTIME_DIR=$tmp/run XDG_CACHE_HOME=$tmp/cache \
  XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config HOME=$tmp/home
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$XDG_DATA_HOME/sortaval" "$HOME" "$tmp/nobus"
cp "$build/history.dat" "$XDG_DATA_HOME/sortaval/"
cp "$build/history.dat" "$tmp/headless.dat"

startXvfb 800x600

timeout 540 /usr/libexec/at-spi-bus-launcher 2>"$tmp/launcher.log" &
launcher=$!
timeout 120 "$py" "$client" bus-ready || fail "no accessibility bus"

# Starts the program under strace, writing every connect to $1; app is the program's pid. The
# leak checker of the sanitizer build cannot run under strace; the run with accessibility on
# has it.
startTraced() {
  ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 \
    timeout 300 strace -f -qq -e trace=connect -o "$1" "$build/sortaval" 2>>"$tmp/traced.log" &
  waitForWindow "no window appeared" --name '^Sortaval$'
  app=$(xdo getwindowpid "$wid")
}

# Waits until the program's question to the bus is over (its thread is gone), then ends it.
asking() { grep -qx sortaval-a11y /proc/"$1"/task/*/comm 2>/dev/null; }
notAsking() { ! asking "$1"; }
settleAndEnd() {
  local pid=$1
  waitUntil 600 notAsking "$pid" || fail "the question to the bus did not end"
  if grep -q libatk /proc/"$pid"/maps; then fail "ATK was loaded with accessibility off"; fi
  stopProcesses "$pid"
  waitUntil 100 ended "$pid" || fail "the program did not end"
  app=
}

# Accessibility off: the question reaches the session bus alone.
startTraced "$tmp/off.trace"
settleAndEnd "$app"
timeout 60 "$py" "$client" absent
grep -q 'connect(.*at-spi' "$tmp/off.trace" && fail "connected to the accessibility bus while it is off"
grep -q "connect(.*$tmp/dbus-" "$tmp/off.trace" || fail "the trace shows no connect to the session bus"

# No session bus: nothing but the X server is connected to.
(
  unset DBUS_SESSION_BUS_ADDRESS
  export XDG_RUNTIME_DIR=$tmp/nobus
  startTraced "$tmp/nobus.trace"
  settleAndEnd "$app"
)
others=$(grep 'connect(' "$tmp/nobus.trace" | grep -v 'X11-unix' || true)
[ -z "$others" ] || fail "with no session bus, the program connected to: $others"

# Accessibility on, the program laid out as installed (copied, as an install would write the
# build's install manifest, which other tests write too): it finds the bridge in the tree's
# library folder.
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
mkdir -p "$tmp/P/bin" "$tmp/P/$libdir/sortaval/accessibility"
cp "$build/sortaval" "$tmp/P/bin/"
cp "$build/sortaval-atk.so" "$tmp/P/$libdir/sortaval/accessibility/"
timeout 60 "$py" "$client" enable
timeout 500 "$tmp/P/bin/sortaval" 2>>"$tmp/app.log" &
app=$!
waitForWindow "no window appeared" --name '^Sortaval$'
timeout 480 "$py" "$client" drive "$build" "$tmp" || { cat "$tmp/app.log" >&2; exit 1; }
waitUntil 300 ended "$app" || fail "Exit Program pressed through AT-SPI did not end the program"
wait "$app" && rc=0 || rc=$?
app=
[ "$rc" = 0 ] || { cat "$tmp/app.log" >&2; fail "exit status $rc"; }
if grep -v '^dbus-daemon\|Failed to set fd limit\|^SpiRegistry' "$tmp/app.log" | grep -q .; then
  cat "$tmp/app.log" >&2
  fail "the program wrote to standard error"
fi
echo "accessibility ok"
