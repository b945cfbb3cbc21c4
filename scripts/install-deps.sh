#!/usr/bin/env bash
# Installs the Debian packages that a command needs; does nothing when all are present.
#   scripts/install-deps.sh run     build and run the program (and `make package`)
#   scripts/install-deps.sh build   the same as run: the program is built from source to run
#   scripts/install-deps.sh test    also the tests, benchmarks, fuzzing and checks (the default)
# Uses sudo when not run as root. Where dpkg-query or apt-get is missing (not Debian), it
# checks the libraries with pkg-config and the tools on PATH, and lists what is missing by
# its Debian name.
set -euo pipefail

mode=${1:-test}
case "$mode" in
  run | build | test) ;;
  -h | --help)
    sed -n '2,8s/^# \{0,1\}//p' "$0"
    exit 0
    ;;
  *)
    echo "usage: scripts/install-deps.sh [run|build|test]" >&2
    exit 2
    ;;
esac

# Each entry: Debian package, then what shows it is there off Debian: pkg:MODULE (a
# pkg-config module), cmd:NAME (a command on PATH) or file:PATH.
build_needs=(
  "build-essential cmd:c++"
  "cmake cmd:cmake"
  "pkg-config cmd:pkg-config"
  "libsdl2-dev pkg:sdl2"
  "libx11-dev pkg:x11"
  "libxext-dev pkg:xext"
  "libxrender-dev pkg:xrender"
  "libpng-dev pkg:libpng"
  "libfreetype-dev pkg:freetype2"
  "libboost-math-dev file:/usr/include/boost/math/distributions/chi_squared.hpp"
  "xfonts-75dpi file:/usr/share/fonts/X11/75dpi/helvB12-ISO8859-1.pcf.gz"
  "dpkg-dev cmd:dpkg-shlibdeps"
  "file cmd:file"
  "libzip-dev pkg:libzip"
  "libexpat1-dev pkg:expat"
  "nlohmann-json3-dev file:/usr/include/nlohmann/json.hpp"
  "libatk1.0-dev pkg:atk"
  "libatk-bridge2.0-dev pkg:atk-bridge-2.0"
  "libwayland-dev pkg:wayland-client"
  "wayland-protocols pkg:wayland-protocols"
  "libegl-mesa0 file:/usr/share/glvnd/egl_vendor.d/50_mesa.json"
  "libgl1-mesa-dri file:/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"
  "libdecor-0-plugin-1-cairo file:/usr/lib/x86_64-linux-gnu/libdecor/plugins-1/libdecor-cairo.so"
)
test_needs=(
  "libgtest-dev pkg:gtest"
  "libbenchmark-dev pkg:benchmark"
  "xvfb cmd:Xvfb"
  "xdotool cmd:xdotool"
  "libxtst-dev pkg:xtst"
  "libxdamage-dev pkg:xdamage"
  "x11-apps cmd:xwd"
  "x11-utils cmd:xwininfo"
  "openbox cmd:openbox"
  "imagemagick cmd:convert"
  "clang cmd:clang++"
  "clang-tidy cmd:run-clang-tidy"
  "clang-format cmd:clang-format"
  "libclang-rt-dev file:"
  "desktop-file-utils cmd:desktop-file-validate"
  "appstream cmd:appstreamcli"
  "man-db cmd:man"
  "lintian cmd:lintian"
  "weston cmd:weston"
  "xwayland cmd:Xwayland"
  "at-spi2-core file:/usr/libexec/at-spi2-registryd"
  "python3-pyatspi file:/usr/lib/python3/dist-packages/pyatspi/__init__.py"
  "dbus cmd:dbus-run-session"
  "strace cmd:strace"
  "python3 cmd:python3"
)
needs=("${build_needs[@]}")
[ "$mode" = test ] && needs+=("${test_needs[@]}")

present_off_debian() {
  local check=$1
  case "$check" in
    pkg:*) command -v pkg-config >/dev/null && pkg-config --exists "${check#pkg:}" ;;
    cmd:*) command -v "${check#cmd:}" >/dev/null ;;
    file:) return 1 ;;
    file:*) [ -e "${check#file:}" ] ;;
  esac
}

if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
  missing=()
  for entry in "${needs[@]}"; do
    read -r package check <<<"$entry"
    # The sanitizer runtime has no portable check; clang's presence stands for it.
    [ "$package" = libclang-rt-dev ] && continue
    present_off_debian "$check" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "Not a Debian system: install the equivalents of these Debian packages:" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi

missing=()
for entry in "${needs[@]}"; do
  read -r package _ <<<"$entry"
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)
"${sudo[@]}" apt-get update -qq
# env carries DEBIAN_FRONTEND through sudo, which resets the environment.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
