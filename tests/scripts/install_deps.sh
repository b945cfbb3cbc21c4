#!/usr/bin/env bash
# The set-up script off Debian (no dpkg-query, no apt-get): it checks with pkg-config and
# PATH, lists what is missing by the Debian names and exits 1; `run` asks for no test tool.
set -euo pipefail
. "$(dirname "$0")/lib/common.sh"
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script=$src/scripts/install-deps.sh

# A PATH with the build tools but without dpkg-query and apt-get; pkg-config knows no module.
mkdir "$tmp/bin"
for tool in c++ cmake file dpkg-shlibdeps; do ln -s "$(command -v "$tool")" "$tmp/bin/$tool"; done
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/pkg-config"
chmod +x "$tmp/bin/pkg-config"
deps() { capture env PATH="$tmp/bin" "$BASH" "$script" "$@"; }
listed() { sed -n 's/^  //p' "$tmp/err" | tr '\n' ' '; }

deps run
[ "$status" = 1 ] || fail "run without libraries: status $status"
[ "$(listed)" = "libsdl2-dev libx11-dev libxext-dev libxrender-dev libpng-dev libfreetype-dev libzip-dev libexpat1-dev libatk1.0-dev libatk-bridge2.0-dev libwayland-dev wayland-protocols " ] || fail "run lists: $(listed)"
deps test
[ "$status" = 1 ] || fail "test without libraries: status $status"
for p in libsdl2-dev libgtest-dev libbenchmark-dev xvfb xdotool imagemagick desktop-file-utils appstream \
    clang-tidy clang-format lintian weston xwayland strace; do
  grep -qx "  $p" "$tmp/err" || fail "test does not list $p: $(listed)"
done
grep -q "libclang-rt" "$tmp/err" && fail "test lists the sanitizer runtime, which it cannot check"

# With every tool and library there, nothing is missing.
rm "$tmp/bin/pkg-config"
for tool in pkg-config Xvfb xdotool xwd xwininfo openbox convert clang++ run-clang-tidy clang-format \
    desktop-file-validate appstreamcli man lintian weston Xwayland dbus-run-session strace python3; do
  ln -sf "$(command -v "$tool")" "$tmp/bin/$tool"
done
deps test
[ "$status" = 0 ] || fail "everything present: status $status: $(cat "$tmp/err")"

deps frobnicate
[ "$status" = 2 ] || fail "unknown mode: status $status"
echo ok
