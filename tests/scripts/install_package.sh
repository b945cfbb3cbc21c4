#!/usr/bin/env bash
# The install tree and the Debian package: every file in its place; the desktop entry, the
# AppStream data and the manual pages pass their checkers; the icons are the sizes they
# name; the package's control data; and the programs run from the unpacked package, the
# program finding its delivered history beside it.
set -euo pipefail
build=$(cd "$1" && pwd)
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

files=(
  bin/sortaval bin/sortaval-data bin/sortaval-headless
  share/applications/sortaval.desktop
  share/metainfo/sortaval.metainfo.xml
  share/man/man1/sortaval.1 share/man/man1/sortaval-data.1 share/man/man1/sortaval-headless.1
  share/doc/sortaval/LICENSE share/doc/sortaval/LICENSE.font
  share/sortaval/history.dat
)
for size in 16 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x$size/apps/sortaval.png"); done

# Checks an installed tree under prefix.
check_tree() {
  local root=$1 what=$2
  for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "$what: no $f"; done
  for f in bin/sortaval bin/sortaval-data bin/sortaval-headless; do [ -x "$root/$f" ] || fail "$what: $f not executable"; done
  desktop-file-validate "$root/share/applications/sortaval.desktop" || fail "$what: desktop entry"
  grep -qx 'StartupWMClass=sortaval' "$root/share/applications/sortaval.desktop" || fail "$what: StartupWMClass"
  grep -qx 'Icon=sortaval' "$root/share/applications/sortaval.desktop" || fail "$what: Icon"
  appstreamcli validate --no-net "$root/share/metainfo/sortaval.metainfo.xml" >"$tmp/appstream" 2>&1 ||
    fail "$what: AppStream: $(cat "$tmp/appstream")"
  grep -q '<screenshot type="default">' "$root/share/metainfo/sortaval.metainfo.xml" || fail "$what: no screenshot"
  grep -q "<release version=\"$version\"" "$root/share/metainfo/sortaval.metainfo.xml" || fail "$what: release"
  for page in sortaval sortaval-data sortaval-headless; do
    MANWIDTH=80 man --warnings -l "$root/share/man/man1/$page.1" >"$tmp/page" 2>"$tmp/warnings" ||
      fail "$what: man -l $page.1"
    [ ! -s "$tmp/warnings" ] || fail "$what: $page.1: $(cat "$tmp/warnings")"
    grep -q "^NAME" "$tmp/page" && grep -q "$page" "$tmp/page" || fail "$what: $page.1 renders no page"
  done
  for size in 16 32 48 64 128 256; do
    [ "$(identify -format %wx%h "$root/share/icons/hicolor/${size}x$size/apps/sortaval.png")" = "${size}x$size" ] ||
      fail "$what: icon ${size}x$size"
  done
  # The large icons are the 32 x 32 icon made larger, pixel for pixel.
  for size in 64 128 256; do
    convert "$root/share/icons/hicolor/${size}x$size/apps/sortaval.png" -sample 32x32 "$tmp/down.png"
    [ "$(compare -metric AE "$tmp/down.png" "$root/share/icons/hicolor/32x32/apps/sortaval.png" null: 2>&1 || true)" = 0 ] ||
      fail "$what: the ${size}x$size icon is not the 32 x 32 one enlarged"
  done
  cmp -s "$root/share/sortaval/history.dat" "$build/history.dat" || fail "$what: delivered history"
}

DESTDIR=$tmp/dest cmake --install "$build" --prefix /usr >/dev/null
check_tree "$tmp/dest/usr" "install tree"

(cd "$tmp" && cpack -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1) ||
  fail "cpack: $(tail -n 20 "$tmp/cpack.log")"
deb=$(ls "$tmp/pkg"/sortaval_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package: $(ls "$tmp/pkg")"
dpkg-deb -f "$deb" Package Version Section Depends Description >"$tmp/control"
grep -qx "Package: sortaval" "$tmp/control" || fail "control: $(cat "$tmp/control")"
grep -qx "Version: $version" "$tmp/control" || fail "control version: $(cat "$tmp/control")"
grep -qx "Section: utils" "$tmp/control" || fail "control section: $(cat "$tmp/control")"
for lib in libsdl2 libpng libc6 libstdc++; do
  grep "^Depends:" "$tmp/control" | grep -q "$lib" || fail "Depends lacks $lib: $(grep ^Depends "$tmp/control")"
done
grep -q "^Description: analyse the results" "$tmp/control" || fail "control description"
dpkg-deb -x "$deb" "$tmp/unpacked"
check_tree "$tmp/unpacked/usr" "package"

# The programs from the unpacked package, with a home of their own: the store is made from
# the delivered history found from the executable.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$HOME"
[ "$("$tmp/unpacked/usr/bin/sortaval" --version)" = "sortaval $version" ] || fail "sortaval --version from the package"
# A first start: the box that says what the delivered history is comes first.
out=$(printf 'button "OK"\nbutton "Regression Analyses"\nstate\nshot %s\n' "$tmp/shot.png" | "$tmp/unpacked/usr/bin/sortaval-headless") ||
  fail "headless script from the package"
grep -q '"currentScreen":2' <<<"$out" && grep -q '"drawCount":699' <<<"$out" || fail "headless from the package: $out"
cmp -s "$XDG_DATA_HOME/sortaval/history.dat" "$build/history.dat" || fail "store not made from the delivered history"
[ -f "$tmp/shot.png" ] || fail "no picture from the package"
echo ok
