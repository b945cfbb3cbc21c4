# Starts openbox on $DISPLAY, its output in LOG, its process id in $wm, and waits until it
# frames windows. Openbox names itself on the root window early in its start, and a window
# mapped before the start is over may stay unmapped for good (its map request never answered:
# seen on a loaded machine); so a small probe window is mapped, again if need be, until the
# window manager has taken one (its WM_STATE set). Needs common.sh, stop.sh and xvfb.sh.
startWindowManager() {  # LOG
  timeout 600 openbox --sm-disable >"$1" 2>&1 &
  wm=$!
  waitUntil 50 namesWindowManager || true
  local probe
  for _ in $(seq 5); do
    timeout 60 xlogo -name wmprobe -geometry 8x8+0+0 2>/dev/null &
    probe=$!
    if waitUntil 20 probeIsFramed; then
      stopProcesses "$probe"
      return 0
    fi
    stopProcesses "$probe"
  done
  fail "the window manager frames no window"
}

# Whether a window manager has named itself on the root window.
namesWindowManager() { timeout 10 xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; }

# Whether the window manager has taken the probe window.
probeIsFramed() {
  local id
  id=$(timeout 10 xdotool search --classname '^wmprobe$' 2>/dev/null | head -n 1) || true
  [ -n "$id" ] && windowIsFramed "$id"
}

# Whether the window manager has taken the window (its WM_STATE Normal) and it shows.
windowIsFramed() {  # WINDOW
  timeout 10 xprop -id "$1" WM_STATE 2>/dev/null | grep -q Normal && windowIsMapped "$1"
}

# Whether the window manager has minimised the window (its WM_STATE Iconic).
windowIsIconic() {  # WINDOW
  timeout 10 xprop -id "$1" WM_STATE 2>/dev/null | grep -q Iconic
}
