#!/usr/bin/env bash
# Tells whether this machine can run the shipped 32-bit program under Wine.
# Wine runs a 32-bit Windows program in a 32-bit Linux process, so the kernel
# must run 32-bit code (some kernels are built or booted without it) and the
# 32-bit half of Wine must be installed.
#   probe-i386.sh kernel   exit 0 when the kernel runs a static i386 program
#   probe-i386.sh wine     exit 0 when, in addition, Wine's 32-bit loader is there
# On failure the reason is printed as one line.
set -u
what=${1:-wine}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/exit42.s" <<'ASM'
    .globl _start
_start:
    movl $1, %eax       # exit
    movl $42, %ebx
    int $0x80
ASM
if ! as --32 -o "$work/exit42.o" "$work/exit42.s" 2>/dev/null ||
   ! ld -m elf_i386 -o "$work/exit42" "$work/exit42.o" 2>/dev/null; then
    echo "cannot build a 32-bit probe (as --32, ld -m elf_i386 from binutils)"
    exit 1
fi
"$work/exit42" 2>/dev/null
status=$?
if [ "$status" -ne 42 ]; then
    echo "this kernel does not run 32-bit programs (a static i386 probe ended with $status, not 42: IA-32 emulation is off or absent)"
    exit 1
fi
[ "$what" = kernel ] && exit 0

if ! dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q "install ok installed"; then
    echo "the 32-bit half of Wine (wine32:i386) is not installed; scripts/install-deps.sh installs it"
    exit 1
fi
exit 0
