# Starting an X server for a test, finding its windows and reading what they show. Needs
# common.sh, stop.sh and $tmp. Every X client here is bounded with timeout.

# xdotool, bounded: a command that waits on a server that does not answer fails instead.
xdo() { timeout 10 xdotool "$@"; }

# Starts Xvfb with one screen of the size (WIDTHxHEIGHT) and the options given, its process id
# in $xvfb, and exports its DISPLAY; fails when it does not come up in ten seconds.
startXvfb() {  # SIZE [XVFB OPTION...]
  local size=$1
  shift
  rm -f "$tmp/display"
  timeout 600 Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$tmp/display" >/dev/null 2>"$tmp/xvfb.log" &
  xvfb=$!
  waitUntil 100 test -s "$tmp/display" || fail "Xvfb did not start"
  export DISPLAY=":$(cat "$tmp/display")"
}

# Starts the program (bounded to five minutes) in the background with the arguments given, its
# standard error into LOG and its process id in $app (the id of the timeout that bounds it:
# signals reach the program through it, and it ends with the program's status).
startProgram() {  # LOG PROGRAM [ARGUMENT...]
  local log=$1
  shift
  timeout 300 "$@" 2>"$log" &
  app=$!
}

# Whether the process has a child process.
hasChild() { pgrep -P "$1" >/dev/null; }

# The id of the program that the timeout PID runs (for /proc, where the timeout is not it).
programOf() {  # PID
  waitUntil 50 hasChild "$1" || fail "process $1 runs nothing"
  pgrep -P "$1" | head -n 1
}

# Waits until a window that `xdotool search` finds with the arguments given exists (for up to
# thirty seconds): its id into $wid; fails with WHAT when none comes.
waitForWindow() {  # WHAT SEARCH-ARGUMENT...
  local what=$1
  shift
  wid=$(timeout 30 xdotool search --sync "$@" 2>/dev/null | head -n 1) || true
  [ -n "$wid" ] || fail "$what"
}

# The window's place and size into X, Y, WIDTH, HEIGHT.
windowGeometry() {  # WINDOW
  local geometry
  geometry=$(timeout 10 xdotool getwindowgeometry --shell "$1") || return 1
  eval "$geometry"
}

# Whether the window is WIDTH x HEIGHT now (the geometry read into X, Y, WIDTH, HEIGHT).
windowIsSized() {  # WINDOW WIDTH HEIGHT
  windowGeometry "$1" && [ "$WIDTH" = "$2" ] && [ "$HEIGHT" = "$3" ]
}

# Whether the window is WIDTH wide now (the geometry read into X, Y, WIDTH, HEIGHT).
windowHasWidth() {  # WINDOW WIDTH
  windowGeometry "$1" && [ "$WIDTH" = "$2" ]
}

# The top-left corner of the window's client area on the screen into X and Y (under a window
# manager, inside its frame).
windowOrigin() {  # WINDOW
  local at
  at=$(timeout 10 xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}') || return 1
  read -r X Y <<<"$at"
}

# Whether the window's client area is at X, Y now (read into X and Y).
windowIsAt() {  # WINDOW X Y
  windowOrigin "$1" && [ "$X,$Y" = "$2,$3" ]
}

# Whether the window is mapped and viewable.
windowIsMapped() {  # WINDOW
  timeout 10 xwininfo -id "$1" | grep -q 'Map State: IsViewable'
}

# Whether the window's title is TITLE now.
windowIsNamed() {  # WINDOW TITLE
  [ "$(xdo getwindowname "$1")" = "$2" ]
}

# The pixels of the screen's rectangle at (X, Y), WIDTH x HEIGHT, as a PNG file. The whole
# screen stays in $tmp/screen.xwd, for blackAt.
grabScreen() {  # X Y WIDTH HEIGHT OUT.png
  timeout 30 xwd -root -silent >"$tmp/screen.xwd" || fail "xwd could not read the screen"
  timeout 60 convert "xwd:$tmp/screen.xwd" -crop "$3x$4+$1+$2" +repage "$5"
}

# The number of pixels in which two pictures differ.
pixelsDiffering() {  # A.png B.png
  timeout 60 compare -metric AE "$1" "$2" null: 2>&1 || true
}

# PICTURE enlarged SCALE times (each pixel a square of SCALE x SCALE), made once: its path.
enlarged() {  # PICTURE SCALE
  local out="$tmp/enlarged-$2-${1//\//_}"
  if [ ! -s "$out" ] || [ "$1" -nt "$out" ]; then
    timeout 60 convert "$1" -scale "$((100 * $2))%" "$out" || fail "cannot enlarge $1"
  fi
  echo "$out"
}

# Whether the screen shows the picture now at (X, Y), enlarged SCALE times (1 unless given),
# every pixel compared; the number of pixels that differ goes into $differing. With waitUntil,
# in place of a sleep before the comparison: a window shows its first frame, and the next one
# after a key or a click, a while later.
showsPicture() {  # X Y PICTURE.png [SCALE]
  local f=${4:-1} big size
  big=$(enlarged "$3" "$f")
  size=$(timeout 10 identify -format '%wx%h' "$big")
  grabScreen "$1" "$2" "${size%x*}" "${size#*x}" "$tmp/shown.png"
  differing=$(pixelsDiffering "$tmp/shown.png" "$big")
  [ "$differing" = 0 ]
}

# Waits (up to about half a minute) until the screen shows PICTURE at (X, Y) enlarged SCALE
# times; fails with WHAT and the number of pixels that differ otherwise.
expectPicture() {  # WHAT X Y PICTURE.png [SCALE]
  local what=$1
  shift
  waitUntil 100 showsPicture "$@" || fail "$what differs from the runner's picture in $differing pixels"
}

# Whether the screen last grabbed ($tmp/screen.xwd) is black at each X,Y given.
blackAt() {  # X,Y...
  local at pixel
  for at in "$@"; do
    pixel=$(timeout 30 convert "xwd:$tmp/screen.xwd" -format "%[pixel:p{$at}]" info:) || return 1
    [ "$pixel" = black ] || [ "$pixel" = "srgb(0,0,0)" ] || { notBlack=$at; return 1; }
  done
}

# Whether the window shows PICTURE enlarged SCALE times at its place now, the place read
# again each time (into X and Y: a window manager may still be placing or restoring it).
windowShows() {  # WINDOW PICTURE.png [SCALE]
  windowOrigin "$1" && showsPicture "$X" "$Y" "$2" "${3:-1}"
}

# Waits (up to about half a minute) until the window shows PICTURE enlarged SCALE times at its
# place (then in X and Y); fails with WHAT and the number of pixels that differ otherwise.
expectWindow() {  # WHAT WINDOW PICTURE.png [SCALE]
  local what=$1
  shift
  waitUntil 100 windowShows "$@" || fail "$what differs from the runner's picture in $differing pixels"
}
