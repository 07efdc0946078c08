#!/usr/bin/env bash
# Builds everything and runs every test: the platform-free core natively under
# AddressSanitizer and UBSan, then every Wine suite on the shipped 32-bit
# setup.exe and the unit suites on its 64-bit twin, on a virtual X server.
# Where this machine cannot run 32-bit code the 32-bit suites say so and
# report themselves skipped.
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
# The Windows builds pack their payload with the packer just built and tested
# here, rather than each building it once more.
paypack=(-DSETUP_PAYPACK="$build/native/tools/paypack/paypack")
configure win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake" "${paypack[@]}"
configure win64 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" "${paypack[@]}"

status=0
(cd "$build/native" && ctest --output-on-failure -j "$jobs") || status=1

# One X server per build for its Windows tests; each Wine process opens its
# windows there. The two builds' suites run side by side, each told in one
# piece. A Wine test spends much of its time waiting on the Wine server and
# the X server, so the 64-bit twin's, which carry the scenarios where 32-bit
# code cannot run, run twice as many at once as there are cores.
wine_suites() {  # <dir> <parallel>
    echo "== Wine suites of the $1 build"
    local result=0
    (cd "$build/$1" && xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24' \
        ctest --output-on-failure -j "$2") || result=$?
    WINEPREFIX="$build/$1/wineprefix" wineserver -k 2>/dev/null || true
    return $result
}
wine_suites win32 "$jobs" >"$build/win32-tests.log" 2>&1 &
win32=$!
# xvfb-run picks the first free display number; the second start waits until
# the first has claimed its own.
sleep 5
wine_suites win64 "$((jobs * 2))" || status=1
wait "$win32" || status=1
cat "$build/win32-tests.log"
exit $status
