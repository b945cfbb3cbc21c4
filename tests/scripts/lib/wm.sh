# Starts openbox on $DISPLAY, its output in LOG, its process id in $wm, and waits until it
# frames windows. Openbox names itself on the root window early in its start, and a window
# mapped before the start is over may stay unmapped for good (its map request never answered:
# seen on a loaded machine); so a small probe window is mapped, again if need be, until the
# window manager has taken one (its WM_STATE set). Needs stop.sh.
startWindowManager() {  # LOG
  openbox --sm-disable >"$1" 2>&1 &
  wm=$!
  for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
  local probe id
  for _ in $(seq 5); do
    xlogo -name wmprobe -geometry 8x8+0+0 2>/dev/null &
    probe=$!
    for _ in $(seq 20); do
      id=$(xdotool search --classname '^wmprobe$' 2>/dev/null | head -n 1 || true)
      if [ -n "$id" ] && xprop -id "$id" WM_STATE 2>/dev/null | grep -q Normal; then
        stopProcesses "$probe"
        return 0
      fi
      sleep 0.1
    done
    stopProcesses "$probe"
  done
  echo "FAIL: the window manager frames no window" >&2
  exit 1
}
