#!/usr/bin/env bash
# Runs every benchmark side by side: install speed against CopyFileW (warm
# and cold page cache, and with every file flushed), the whole process against
# NSIS installers of the same payloads (with and without NSIS's CRC check),
# start-up to the first window against a like NSIS installer, executable size
# by part against NSIS, and memory. Prints the figures and rewrites
# docs/BENCHMARKS.md with docs/bench-install-time.png. Not part of the test
# command; the goals are printed, never asserted. The cold figures empty the
# page cache, which needs root; without it they are left out.
#
#   scripts/bench.sh [--quick]      --quick: one or two runs of each, to try the harness
#   scripts/bench.sh --report-only  the report again from the last run's figures (no build, no run)
#   SETUP_BENCH_RUNS=short scripts/bench.sh   fewer runs, no 10,000-file payload: for a busy machine
#
# Builds in $SETUP_BUILD_DIR/bench-win64 and bench-win32 (default build/), where
# the generated payloads (about 300 MB) and the programs carrying them also live.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BUILD_DIR:-$root/build}
mode=()
case "${1:-}" in
--quick | --report-only) mode=("$1") ;;
"") ;;
*) echo "usage: $0 [--quick | --report-only]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh" nsis gnuplot-nox python3 xvfb

if [ "${mode[*]}" = "--report-only" ]; then
    exec python3 "$root/bench/run.py" --win64 "$build/bench-win64" --win32 "$build/bench-win32" \
        --payloads "$build/bench-payloads" --repo "$root" --docs "$root/docs" --report-only
fi

echo "== payloads"
python3 "$root/bench/make_payloads.py" "$build/bench-payloads" "$root/payload"

configure() {  # <dir> <toolchain> [cmake args...]
    local dir=$1 toolchain=$2
    shift 2
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" "$@" >/dev/null
}

echo "== build"
configure "$build/bench-win64" toolchain-x86_64-w64-mingw32.cmake -DBENCH_PAYLOAD_ROOT="$build/bench-payloads"
configure "$build/bench-win32" toolchain-i686-w64-mingw32.cmake
cmake --build "$build/bench-win64" --target bench_all setup
cmake --build "$build/bench-win32" --target setup

echo "== run"
# The start-up figures need a display; the silent runs get none.
xvfb-run --auto-servernum --server-args='-screen 0 1280x1024x24' \
    python3 "$root/bench/run.py" --win64 "$build/bench-win64" --win32 "$build/bench-win32" \
    --payloads "$build/bench-payloads" --repo "$root" --docs "$root/docs" "${mode[@]}"
