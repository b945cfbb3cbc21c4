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
# stop.sh and a fail function.
startWeston() {  # WIDTH HEIGHT [xwayland]
  local width=$1 height=$2 extra=
  [ "${3:-}" != xwayland ] || extra=--xwayland
  rm -rf "$tmp/runtime" "$tmp/display"
  mkdir -m 700 "$tmp/runtime"
  export XDG_RUNTIME_DIR=$tmp/runtime WAYLAND_DISPLAY=wayland-test
  Xvfb -displayfd 3 -screen 0 "$((width + 32))x$((height + 32))x24" -nolisten tcp 3>"$tmp/display" >/dev/null 2>"$tmp/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
  [ -s "$tmp/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$tmp/display")"
  weston --backend=x11-backend.so --use-pixman --width="$width" --height="$height" \
    --socket="$WAYLAND_DISPLAY" --idle-time=0 $extra >"$tmp/weston.log" 2>&1 &
  weston=$!
  for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.1; done
  [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || fail "weston did not start: $(tail -n 3 "$tmp/weston.log")"
  # The shell's background, drawn last, is not black in the screen's middle.
  local pixel=
  for _ in $(seq 100); do
    pixel=$(timeout 5 xwd -root -silent | convert xwd:- -format "%[pixel:p{$((width / 2)),$((height / 2))}]" info: 2>/dev/null || true)
    [ -n "$pixel" ] && [ "$pixel" != black ] && [ "$pixel" != "srgb(0,0,0)" ] && break
    sleep 0.1
  done
  [ -n "$pixel" ] && [ "$pixel" != black ] && [ "$pixel" != "srgb(0,0,0)" ] || fail "weston's shell drew nothing"
  timeout 5 xdotool mousemove $((width + 16)) $((height + 16))
  sleep 0.2
  timeout 5 xdotool mousemove $((width / 2)) $((height / 2))
  sleep 0.2
  xwayland_display=
  if [ -n "$extra" ]; then
    for _ in $(seq 100); do
      xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log")
      [ -n "$xwayland_display" ] && break
      sleep 0.1
    done
    [ -n "$xwayland_display" ] || fail "weston runs no Xwayland"
  fi
}
