#!/usr/bin/env bash
# Builds everything and runs every test: the platform-free core natively under
# AddressSanitizer and UBSan, the 64-bit Windows build under Wine on a virtual
# X server, and the shipped 32-bit setup.exe with its release checks.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BUILD_DIR:-$root/build}
jobs=$(nproc)

"$root/scripts/install-deps.sh"

configure() {  # <dir> [cmake args...]
    local dir=$1
    shift
    cmake -S "$root" -B "$build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@"
    cmake --build "$build/$dir" --parallel "$jobs"
}

configure native
configure win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake"
configure win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake"

status=0
(cd "$build/native" && ctest --output-on-failure -j "$jobs") || status=1
# One X server for all the Windows tests; each Wine process opens its windows there.
(cd "$build/win64" && xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24' \
    ctest --output-on-failure -j "$jobs") || status=1
(cd "$build/win32" && ctest --output-on-failure) || status=1
WINEPREFIX="$build/win64/wineprefix" wineserver -k 2>/dev/null || true
exit $status
