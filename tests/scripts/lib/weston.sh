# Starts weston with an output of WIDTH x HEIGHT on an Xvfb display, as a desktop session
# would run it: its x11 backend (drawn with pixman) at the top left of a slightly larger Xvfb
# screen, the desktop shell, no blanking when idle, and XDG_RUNTIME_DIR a private directory
# under $tmp. Sets DISPLAY to the Xvfb display, which holds weston's output and takes the
# pointer for it (xdotool, xwd), WAYLAND_DISPLAY and XDG_RUNTIME_DIR, $xvfb and $weston; with
# "xwayland", weston also runs Xwayland, whose display is then in $xwayland_display. Returns
# once the shell has drawn its background and the pointer has entered weston's output (weston
# follows the pointer from its entry on: its output is smaller than the screen, so that the
# pointer can come in from outside).
# Weston's headless backend has no input seat, which SDL does not survive: not used. Needs
# common.sh, stop.sh and xvfb.sh.
startWeston() {  # WIDTH HEIGHT [xwayland]
  local width=$1 height=$2 extra=
  [ "${3:-}" != xwayland ] || extra=--xwayland
  rm -rf "$tmp/runtime"
  mkdir -m 700 "$tmp/runtime"
  export XDG_RUNTIME_DIR=$tmp/runtime WAYLAND_DISPLAY=wayland-test
  startXvfb "$((width + 32))x$((height + 32))"
  timeout 600 weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 $extra >"$tmp/weston.log" 2>&1 &
  weston=$!
  waitUntil 100 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || fail "weston did not start: $(tail -n 3 "$tmp/weston.log")"
  waitUntil 100 shellHasDrawn $((width / 2)) $((height / 2)) || fail "weston's shell drew nothing"
  # Out of weston's output and into it. Weston shows no sign of having taken either motion: a
  # moment is left for each.
  xdo mousemove $((width + 16)) $((height + 16))
  sleep 0.2
  xdo mousemove $((width / 2)) $((height / 2))
  sleep 0.2
  xwayland_display=
  if [ -n "$extra" ]; then
    waitUntil 100 xwaylandListens || fail "weston runs no Xwayland"
  fi
}

# Whether the shell's background, drawn last, shows at X, Y (not black).
shellHasDrawn() {  # X Y
  local pixel
  pixel=$(timeout 5 xwd -root -silent | timeout 30 convert xwd:- -format "%[pixel:p{$1,$2}]" info: 2>/dev/null) || return 1
  [ -n "$pixel" ] && [ "$pixel" != black ] && [ "$pixel" != "srgb(0,0,0)" ]
}

# Whether weston has said where its Xwayland listens: the display into $xwayland_display.
xwaylandListens() {
  xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log")
  [ -n "$xwayland_display" ]
}
