#!/usr/bin/env bash
# Builds the setup program and opens its wizard under Wine.
#
# With a display ($DISPLAY set) the wizard opens there for you to click
# through. Without one it runs on a virtual X server and is walked through
# with the default choices; a picture of each window is saved in the build
# folder. Either way the program installs into a Wine prefix of its own inside
# the build folder (never into ~/.wine), and what it installed where is
# printed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BUILD_DIR:-$root/build}

"$root/scripts/install-deps.sh"

configure() {  # <dir> <toolchain> [targets...]
    local dir=$1 toolchain=$2
    shift 2
    cmake -S "$root" -B "$build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" >/dev/null
    cmake --build "$build/$dir" --target "$@"
}

# The wizard shown is the shipped 32-bit program. A machine whose kernel runs
# no 32-bit code can only show its 64-bit twin, built from the same sources.
if reason=$("$root/scripts/probe-i386.sh" wine); then
    dir=win32 toolchain=toolchain-i686-w64-mingw32.cmake
else
    echo "Cannot run the shipped 32-bit program here ($reason): showing the 64-bit build instead"
    dir=win64 toolchain=toolchain-x86_64-w64-mingw32.cmake
fi
configure $dir $toolchain setup uiprobe

exe="$build/$dir/setup/setup.exe"
payload=$(sed -n 's/^SETUP_PAYLOAD_DIR:PATH=//p' "$build/$dir/CMakeCache.txt")
driver=(python3 "$root/tests/acceptance/run_setup.py" --exe "$exe"
        --probe "$build/$dir/tests/acceptance/uiprobe.exe" --payload "$payload"
        --work "$build/run-setup" --keep)

echo "Built and shown: $exe"
if [ -n "${DISPLAY:-}" ]; then
    exec "${driver[@]}" show
fi
shots="$build/screenshots"
echo "No display: walking the wizard through on a virtual one; pictures go to $shots"
exec "${driver[@]}" --shots "$shots" walk
