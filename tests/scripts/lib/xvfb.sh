# Starting an X server for a test and reading what its windows show. Needs common.sh and $tmp.

# Starts Xvfb with one screen of the size (WIDTHxHEIGHT) and the options given, its process id
# in $xvfb, and exports its DISPLAY; fails when it does not come up in ten seconds.
startXvfb() {  # SIZE [XVFB OPTION...]
  local size=$1
  shift
  rm -f "$tmp/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$tmp/display" >/dev/null 2>"$tmp/xvfb.log" &
  xvfb=$!
  waitUntil 100 test -s "$tmp/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$tmp/display")"
}

# The pixels of the screen's rectangle at (X, Y), WIDTH x HEIGHT, as a PNG file; with SCALE,
# brought down to 1 x by taking every SCALE-th pixel.
grabScreen() {  # X Y WIDTH HEIGHT OUT.png [SCALE]
  timeout 30 xwd -root -silent >"$tmp/screen.xwd" || fail "xwd could not read the screen"
  local sample=()
  [ -n "${6:-}" ] && [ "$6" != 1 ] && sample=(-sample "$(($3 / $6))x$(($4 / $6))")
  timeout 60 convert "$tmp/screen.xwd" -crop "$3x$4+$1+$2" +repage "${sample[@]}" "$5"
}

# The number of pixels in which two pictures differ.
pixelsDiffering() {  # A.png B.png
  timeout 60 compare -metric AE "$1" "$2" null: 2>&1 || true
}

# The window's place and size into X, Y, WIDTH, HEIGHT.
windowGeometry() {  # WINDOW
  eval "$(timeout 10 xdotool getwindowgeometry --shell "$1")"
}

# Whether the window is WIDTH x HEIGHT now (the geometry read into X, Y, WIDTH, HEIGHT).
windowIsSized() {  # WINDOW WIDTH HEIGHT
  windowGeometry "$1" && [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]
}

# Whether the screen shows the picture now at (X, Y), pixel for pixel (the picture at SCALE x,
# brought down to 1 x to be compared); the pixels that differ go into $differing. With waitUntil,
# in place of a sleep before the comparison: a window shows its first frame a while after it
# appears.
showsPicture() {  # X Y PICTURE.png [SCALE]
  local f=${4:-1} size
  size=$(timeout 10 identify -format '%wx%h' "$3")
  grabScreen "$1" "$2" $((${size%x*} * f)) $((${size#*x} * f)) "$tmp/shown.png" "$f"
  differing=$(pixelsDiffering "$tmp/shown.png" "$3")
  [ "$differing" = 0 ]
}

# Whether the window is WIDTH wide now (the geometry read into X, Y, WIDTH, HEIGHT).
windowHasWidth() {  # WINDOW WIDTH
  windowGeometry "$1" && [ "$WIDTH" = "$2" ]
}
