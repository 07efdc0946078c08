#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. Wine comes as
# wine64 only: the 32-bit build is never run here.
set -euo pipefail

packages=(
    cmake ninja-build g++ make
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    wine wine64
    fonts-wine
    xvfb xauth xdotool x11-utils imagemagick
    fonts-dejavu-core
    googletest
    file python3 optipng
)
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
