#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12. The shipped program
# is 32-bit, so Wine comes in both halves: wine64 for the 64-bit build and
# wine32 from the i386 architecture for the shipped one. Where the kernel runs
# no 32-bit code, wine32 would be of no use: it is left out and the 32-bit
# suites report themselves skipped with that reason.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    cmake ninja-build g++ make binutils
    g++-mingw-w64-i686 g++-mingw-w64-x86-64 binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
    wine wine64
    fonts-wine
    xvfb xauth xdotool x11-utils imagemagick
    fonts-dejavu-core
    googletest
    file python3 optipng
    openssl osslsigncode
)
packages+=("$@")

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }

# The probe is built with binutils, which may itself be missing on a bare machine.
command -v as >/dev/null && command -v ld >/dev/null || packages_first=1
if [ -n "${packages_first:-}" ]; then
    $sudo apt-get update
    $sudo apt-get install -y --no-install-recommends binutils
fi

if reason=$("$root/scripts/probe-i386.sh" kernel); then
    packages+=(wine32:i386)
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
        needs_update=1
    fi
else
    echo "install-deps: no wine32: $reason; the 32-bit suites will be skipped" >&2
fi

missing=()
for p in "${packages[@]}"; do
    installed "$p" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && [ -z "${needs_update:-}" ] && exit 0

$sudo apt-get update
[ ${#missing[@]} -eq 0 ] || $sudo apt-get install -y --no-install-recommends "${missing[@]}"
