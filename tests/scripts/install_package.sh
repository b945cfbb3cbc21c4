#!/usr/bin/env bash
# The install tree and the Debian package: every file in its place; the desktop entry, the
# AppStream data and the manual pages pass their checkers; the icons are the sizes they
# name; the copyright file and the changelog; the package's control data, lintian's checks and
# the programs' hardening; and the programs run from the unpacked package, the program finding
# its delivered history beside it.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
build=$(cd "$1" && pwd)
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cached() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cached CMAKE_PROJECT_VERSION)
metainfo=share/metainfo/$(cached SORTAVAL_APP_ID).metainfo.xml
programs=(bin/sortaval bin/sortaval-data bin/sortaval-headless)

files=(
  "${programs[@]}"
  share/applications/sortaval.desktop
  "$metainfo"
  share/man/man1/sortaval.1.gz share/man/man1/sortaval-data.1.gz share/man/man1/sortaval-headless.1.gz
  share/doc/sortaval/README.md.gz share/doc/sortaval/data/README.md.gz
  share/doc/sortaval/copyright share/doc/sortaval/changelog.gz
  share/sortaval/history.dat
)
for size in 16 32 48 64 128 256; do files+=("share/icons/hicolor/${size}x$size/apps/sortaval.png"); done
# The bridge to screen readers, which `make test` builds (it has ATK).
bridge=lib/sortaval/accessibility/sortaval-atk.so
files+=("$bridge")

# AppStream data: valid to the pedantic checker (run on the tree, which also checks the file's
# name against its id), this version's release with its notes, and no address of a reserved
# domain.
check_metainfo() {
  local root=$1 file=$1/$metainfo what=$2
  bounded appstreamcli validate-tree --no-net --pedantic "$root" >"$tmp/appstream" 2>&1 ||
    fail "$what: AppStream: $(cat "$tmp/appstream")"
  grep -q "<release version=\"$version\" date=\"[0-9-]*\">" "$file" || fail "$what: no release $version"
  grep -q "<li>" <<<"$(sed -n "/<release version=\"$version\"/,/<\/release>/p" "$file")" ||
    fail "$what: release $version has no notes"
  grep -q '<developer_name>.' "$file" || fail "$what: no developer name"
  ! grep -nE '[./]((example|invalid|test|localhost)|example[.](com|net|org))([/:"<]|$)' "$file" ||
    fail "$what: a placeholder address"
}

# Checks an installed tree under prefix.
check_tree() {
  local root=$1 what=$2
  for f in "${files[@]}"; do [ -f "$root/$f" ] || fail "$what: no $f"; done
  for f in "${programs[@]}"; do [ -x "$root/$f" ] || fail "$what: $f not executable"; done
  bounded desktop-file-validate "$root/share/applications/sortaval.desktop" || fail "$what: desktop entry"
  grep -qx 'StartupWMClass=sortaval' "$root/share/applications/sortaval.desktop" || fail "$what: StartupWMClass"
  grep -qx 'Icon=sortaval' "$root/share/applications/sortaval.desktop" || fail "$what: Icon"
  check_metainfo "$root" "$what"
  # A screenshot only with its address configured (make test configures none).
  if [ -z "$(cached SORTAVAL_SCREENSHOT_URL)" ]; then
    ! grep -q '<screenshot' "$root/$metainfo" || fail "$what: a screenshot with no address configured"
  fi
  for page in sortaval sortaval-data sortaval-headless; do
    [ "$(gzip -dc "$root/share/man/man1/$page.1.gz")" = "$(cat "$src/docs/$page.1")" ] ||
      fail "$what: $page.1.gz is not docs/$page.1"
    MANWIDTH=80 bounded man --warnings -l "$root/share/man/man1/$page.1.gz" >"$tmp/page" 2>"$tmp/warnings" ||
      fail "$what: man -l $page.1.gz"
    [ ! -s "$tmp/warnings" ] || fail "$what: $page.1: $(cat "$tmp/warnings")"
    grep -q "^NAME" "$tmp/page" && grep -q "$page" "$tmp/page" || fail "$what: $page.1 renders no page"
  done
  local doc=$root/share/doc/sortaval
  gzip -dc "$doc/README.md.gz" | cmp -s - "$src/README.md" &&
    gzip -dc "$doc/data/README.md.gz" | cmp -s - "$src/data/README.md" ||
    fail "$what: the READMEs are not the source's, gzipped"
  # The pictures README.md links to are beside it.
  for picture in $(grep -o '(docs/[a-z-]*\.png)' "$src/README.md" | tr -d '()' | sort -u); do
    cmp -s "$doc/$picture" "$src/$picture" || fail "$what: README.md's $picture is not beside it"
  done
  # The message of a store in use reads as words, not as the runs of an unquoted .RI line.
  MANWIDTH=80 bounded man -l "$root/share/man/man1/sortaval-headless.1.gz" 2>/dev/null | tr -s '[:space:]' ' ' |
    grep -qF 'FILE is in use by "sortaval" (process N); close it first' ||
    fail "$what: sortaval-headless.1 renders the store-in-use message run together"
  # The copyright file: the machine-readable format, holding every line of both licences.
  head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$what: copyright format"
  grep -qx 'Files: usr/bin/sortaval usr/bin/sortaval-headless usr/bin/sortaval-data' "$doc/copyright" ||
    fail "$what: the copyright file gives the font's licence not for every program that holds its glyphs"
  for licence in LICENSE LICENSE.font; do
    while IFS= read -r line; do
      [ -z "$line" ] || grep -qxF " $line" "$doc/copyright" || fail "$what: copyright lacks from $licence: $line"
    done <"$src/$licence"
  done
  grep -qx 'Copyright: 2026 The Sortaval authors' "$doc/copyright" || fail "$what: copyright holder"
  grep -qx '           1988, 1994 Digital Equipment Corporation.' "$doc/copyright" || fail "$what: font's holders"
  # The changelog: this version, on the date of the AppStream release.
  gzip -dc "$doc/changelog.gz" >"$tmp/changelog" || fail "$what: changelog.gz"
  [ "$(bounded dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] || fail "$what: changelog version"
  [ "$(date -u -d "$(bounded dpkg-parsechangelog -l "$tmp/changelog" -S Date)" +%F)" = \
    "$(sed -n "s/.*<release version=\"$version\" date=\"\([0-9-]*\)\".*/\1/p" "$root/$metainfo")" ] ||
    fail "$what: the changelog's date is not the AppStream release's"
  for size in 16 32 48 64 128 256; do
    [ "$(bounded identify -format %wx%h "$root/share/icons/hicolor/${size}x$size/apps/sortaval.png")" = "${size}x$size" ] ||
      fail "$what: icon ${size}x$size"
  done
  # The large icons are the 32 x 32 icon made larger, pixel for pixel.
  for size in 64 128 256; do
    bounded convert "$root/share/icons/hicolor/${size}x$size/apps/sortaval.png" -sample 32x32 "$tmp/down.png"
    [ "$(bounded compare -metric AE "$tmp/down.png" "$root/share/icons/hicolor/32x32/apps/sortaval.png" null: 2>&1 || true)" = 0 ] ||
      fail "$what: the ${size}x$size icon is not the 32 x 32 one enlarged"
  done
  cmp -s "$root/share/sortaval/history.dat" "$build/history.dat" || fail "$what: delivered history"
}

DESTDIR=$tmp/dest bounded cmake --install "$build" --prefix /usr >/dev/null
check_tree "$tmp/dest/usr" "install tree"

(cd "$tmp" && bounded cpack -G DEB -B "$tmp/pkg" --config "$build/CPackConfig.cmake" >"$tmp/cpack.log" 2>&1) ||
  fail "cpack: $(tail -n 20 "$tmp/cpack.log")"
deb=$(ls "$tmp/pkg"/sortaval_"$version"_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no package: $(ls "$tmp/pkg")"
bounded dpkg-deb -f "$deb" Package Version Section Depends Description >"$tmp/control"
grep -qx "Package: sortaval" "$tmp/control" || fail "control: $(cat "$tmp/control")"
grep -qx "Version: $version" "$tmp/control" || fail "control version: $(cat "$tmp/control")"
grep -qx "Section: utils" "$tmp/control" || fail "control section: $(cat "$tmp/control")"
for lib in libsdl2 libx11 libxext libxrender libpng libc6 libstdc++; do
  grep "^Depends:" "$tmp/control" | grep -q "$lib" || fail "Depends lacks $lib: $(grep ^Depends "$tmp/control")"
done
grep -q "^Description: analyse the results" "$tmp/control" || fail "control description"
bounded dpkg-deb -x "$deb" "$tmp/unpacked"
check_tree "$tmp/unpacked/usr" "package"

# lintian, pedantic and with its notes: no error, no warning, no missing hardening. (Its
# temporary files go in the test's own directory, which goes with the test.)
TMPDIR=$tmp bounded lintian --pedantic -I --fail-on none "$deb" >"$tmp/lintian" 2>&1 || fail "lintian: $(cat "$tmp/lintian")"
! grep -E '^[EW]: |hardening-no-' "$tmp/lintian" || fail "lintian: $(cat "$tmp/lintian")"
# The hardening itself: every symbol bound at start, the checked forms of the C library's
# calls, and the stack protector.
for f in "${programs[@]}"; do
  readelf -d "$tmp/unpacked/usr/$f" >"$tmp/dynamic"
  grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' "$tmp/dynamic" || fail "$f: not bound now"
  readelf --dyn-syms -W "$tmp/unpacked/usr/$f" | grep -oE ' __[a-z_]+_chk(_fail)?@' >"$tmp/checked" || true
  grep -qv '__stack_chk' "$tmp/checked" || fail "$f: no fortified calls"
  grep -q '__stack_chk_fail' "$tmp/checked" || fail "$f: no stack protector"
done
readelf -d "$tmp/unpacked/usr/$bridge" | grep -qE '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' ||
  fail "$bridge: not bound now"

# Configured with the addresses, the AppStream data names the screenshot and the home page; an
# address in a reserved domain is left out.
bounded cmake -S "$src" -B "$tmp/addresses" -DSORTAVAL_TESTS=OFF -DSORTAVAL_BENCH=OFF \
  -DSORTAVAL_SCREENSHOT_URL='https://sortaval.github.io/start-screen.png?size=640&depth=4' \
  -DSORTAVAL_HOMEPAGE_URL=https://sortaval.github.io/ >"$tmp/configure" 2>&1 || fail "configure: $(cat "$tmp/configure")"
mkdir -p "$tmp/configured/share/metainfo" "$tmp/configured/share/applications"
cp "$tmp/addresses/generated/sortaval.metainfo.xml" "$tmp/configured/$metainfo"
cp "$src/dist/sortaval.desktop" "$tmp/configured/share/applications"
check_metainfo "$tmp/configured" "configured addresses"
grep -qF '<image type="source" width="640" height="480">https://sortaval.github.io/start-screen.png?size=640&amp;depth=4</image>' \
  "$tmp/configured/$metainfo" || fail "no screenshot with its address configured: $(cat "$tmp/configured/$metainfo")"
grep -qF '<url type="homepage">https://sortaval.github.io/</url>' "$tmp/configured/$metainfo" || fail "no home page"
# That configuration is a distribution's: the release build, hardened, warnings not errors, and
# with the tests and benchmarks off, the programs and what they need only.
grep -q -- '-O3 .*-D_FORTIFY_SOURCE=2 -fstack-protector-strong' "$tmp/addresses/compile_commands.json" ||
  fail "the release build is not hardened"
! grep -q -- '-Werror' "$tmp/addresses/compile_commands.json" || fail "warnings are errors by default"
bounded cmake --build "$tmp/addresses" --target help >"$tmp/targets"
grep -q 'sortaval-headless' "$tmp/targets" || fail "no program target: $(cat "$tmp/targets")"
! grep -E 'sortaval_(tests|bench|latency|startup)' "$tmp/targets" || fail "tests or benchmarks built with them off"
bounded cmake -S "$src" -B "$tmp/addresses" -DSORTAVAL_SCREENSHOT_URL=https://sortaval.example/start-screen.png \
  -DSORTAVAL_HOMEPAGE_URL=http://www.example.com >"$tmp/configure" 2>&1 || fail "configure: $(cat "$tmp/configure")"
grep -qE '^ +SORTAVAL_SCREENSHOT_URL ' "$tmp/configure" && grep -qE '^ +SORTAVAL_HOMEPAGE_URL ' "$tmp/configure" ||
  fail "reserved domains not named: $(cat "$tmp/configure")"
! grep -qE '<screenshot|<url' "$tmp/addresses/generated/sortaval.metainfo.xml" || fail "a reserved domain's address kept"

# The programs from the unpacked package, with a home of their own: the store is made from
# the delivered history found from the executable.
export HOME=$tmp/home XDG_DATA_HOME=$tmp/home/data XDG_CONFIG_HOME=$tmp/home/.config
mkdir -p "$HOME"
[ "$(bounded "$tmp/unpacked/usr/bin/sortaval" --version)" = "sortaval $version" ] || fail "sortaval --version from the package"
# A first start: the box that says what the delivered history is comes first.
out=$(printf 'button "OK"\nbutton "Regression Analyses"\nstate\nshot %s\n' "$tmp/shot.png" | bounded "$tmp/unpacked/usr/bin/sortaval-headless") ||
  fail "headless script from the package"
grep -q '"currentScreen":2' <<<"$out" && grep -q '"drawCount":699' <<<"$out" || fail "headless from the package: $out"
cmp -s "$XDG_DATA_HOME/sortaval/history.dat" "$build/history.dat" || fail "store not made from the delivered history"
[ -f "$tmp/shot.png" ] || fail "no picture from the package"
echo ok
