#!/usr/bin/env bash
# Runs every benchmark side by side: install speed against CopyFileW and
# against an NSIS installer of the same payloads, executable size against the
# NSIS stub, and memory. Prints a table and rewrites docs/BENCHMARKS.md with
# docs/bench-install-time.png. Not part of the test command; the goals are
# printed, never asserted.
#
#   scripts/bench.sh [--quick]      --quick: one or two runs of each, to try the harness
#   scripts/bench.sh --report-only  the report again from the last run's figures (no build, no run)
#
# Builds in $SETUP_BUILD_DIR/bench-win64 and bench-win32 (default build/), where
# the generated payloads (about 300 MB) and their packed modules also live.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SETUP_BUILD_DIR:-$root/build}
mode=()
case "${1:-}" in
--quick | --report-only) mode=("$1") ;;
"") ;;
*) echo "usage: $0 [--quick | --report-only]" >&2; exit 2 ;;
esac

"$root/scripts/install-deps.sh" nsis gnuplot-nox python3

if [ "${mode[*]}" = "--report-only" ]; then
    exec python3 "$root/bench/run.py" --win64 "$build/bench-win64" --win32 "$build/bench-win32" \
        --payloads "$build/bench-payloads" --repo "$root" --docs "$root/docs" --report-only
fi

echo "== payloads"
python3 "$root/bench/make_payloads.py" "$build/bench-payloads" "$root/payload"

configure() {  # <dir> <toolchain> [cmake args...]
    local dir=$1 toolchain=$2
    shift 2
    # One map file per linked program, named after it, to see where the bytes go.
    mkdir -p "$dir/bench-maps"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" \
        -DCMAKE_EXE_LINKER_FLAGS="-Wl,-Map=$dir/bench-maps/" "$@" >/dev/null
}

has_target() {  # <dir> <target>
    # The whole list first: grep -q would stop reading early and fail the pipe.
    local all
    all=$(ninja -C "$1" -t targets all 2>/dev/null)
    grep -q "^$2:" <<<"$all"
}

echo "== build"
configure "$build/bench-win64" toolchain-x86_64-w64-mingw32.cmake -DBENCH_PAYLOAD_ROOT="$build/bench-payloads"
configure "$build/bench-win32" toolchain-i686-w64-mingw32.cmake
targets=(bench_all)
has_target "$build/bench-win64" setup && targets+=(setup)
cmake --build "$build/bench-win64" --target "${targets[@]}"
if has_target "$build/bench-win32" setup; then
    cmake --build "$build/bench-win32" --target setup
fi

echo "== run"
python3 "$root/bench/run.py" --win64 "$build/bench-win64" --win32 "$build/bench-win32" \
    --payloads "$build/bench-payloads" --repo "$root" --docs "$root/docs" "${mode[@]}"
