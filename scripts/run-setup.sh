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

# The shipped program is the 32-bit one; Wine here runs 64-bit programs only,
# so the wizard shown is the 64-bit build of the same sources.
configure win32 toolchain-i686-w64-mingw32.cmake setup
configure win64 toolchain-x86_64-w64-mingw32.cmake setup uiprobe

exe="$build/win64/setup/setup.exe"
payload=$(sed -n 's/^SETUP_PAYLOAD_DIR:PATH=//p' "$build/win64/CMakeCache.txt")
driver=(python3 "$root/tests/acceptance/run_setup.py" --exe "$exe"
        --probe "$build/win64/tests/acceptance/uiprobe.exe" --payload "$payload"
        --work "$build/run-setup" --keep)

echo "Built: $build/win32/setup/setup.exe (shipped, 32-bit) and $exe (shown here)"
if [ -n "${DISPLAY:-}" ]; then
    exec "${driver[@]}" show
fi
shots="$build/screenshots"
echo "No display: walking the wizard through on a virtual one; pictures go to $shots"
exec "${driver[@]}" --shots "$shots" walk
