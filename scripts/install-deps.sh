#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the program need; does nothing when
# all are present. Uses sudo when not run as root.
set -euo pipefail
packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev libfreetype-dev
  libgtest-dev libbenchmark-dev
  xfonts-75dpi
  xvfb xdotool x11-apps x11-utils imagemagick
  clang libclang-rt-14-dev
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
