#!/bin/bash
# Runs the disk-full cases on a drive that can really fill up: a small tmpfs
# mounted for the run and given to Wine as a drive letter of the build's
# prefix. The mount and the drive letter go again however the run ends.
# Usage: disk_full.sh <wine-run.sh> <wine prefix> <mount folder> <faults_tests.exe>
# Exit code 77 (skipped) when the machine does not let this user mount.
set -u
wine_run=$1 prefix=$2 mount_dir=$3 tests=$4
if [ -n "${SETUP_WINE_SKIP_REASON:-}" ]; then
    echo "SKIPPED on the ${SETUP_BUILD_LABEL:-this build}: $SETUP_WINE_SKIP_REASON"
    exit 77
fi
size_kb=8192  # the payload twice (an earlier installation and the new one) with room to spare

letter=
for candidate in t u v w x y; do
    if [ ! -e "$prefix/dosdevices/$candidate:" ] && [ ! -L "$prefix/dosdevices/$candidate:" ]; then
        letter=$candidate
        break
    fi
done
if [ -z "$letter" ]; then
    echo "no free drive letter in $prefix/dosdevices" >&2
    exit 1
fi

mounted=
cleanup() {
    rm -f "$prefix/dosdevices/$letter:"
    if [ -n "$mounted" ]; then umount "$mount_dir"; fi
    rmdir "$mount_dir" 2>/dev/null
}
trap cleanup EXIT INT TERM

mkdir -p "$mount_dir"
if mountpoint -q "$mount_dir"; then umount "$mount_dir"; fi
if ! mount -t tmpfs -o size=${size_kb}k,mode=0755 tmpfs "$mount_dir" 2>/dev/null; then
    echo "SKIPPED: cannot mount a tmpfs here (needs root and mount permission); the disk-full cases did not run"
    exit 77
fi
mounted=1
ln -s "$mount_dir" "$prefix/dosdevices/$letter:"

FAULTS_SMALL_DRIVE="$letter:" "$wine_run" "$tests" --gtest_color=no --gtest_filter='Moments/DiskFullTest.*:Drives/RoomCheckTest.*'
