#!/usr/bin/env python3
"""Marks a linked Windows executable, in place, to be run from the swap file
when it is started from removable media or the network.

The payload travels as resources and is read from the program's own mapped
image while it is copied. Started from a share or a stick, that image is paged
in from there on demand, so a dropped connection or a pulled stick mid-copy
ends the program with an in-page error. With these two flags Windows copies
the whole image to the swap file before the program starts. GNU ld has no
option for them, so this sets them after the link: a fixed change of two bits
and the header checksum, which keeps the build reproducible. It must run
before signing, as the signature covers the header.

  run_from_swap.py <file.exe>
"""
import struct
import sys

from align_resources import checksum

REMOVABLE_RUN_FROM_SWAP = 0x0400
NET_RUN_FROM_SWAP = 0x0800
FLAGS = REMOVABLE_RUN_FROM_SWAP | NET_RUN_FROM_SWAP


def mark(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{path}: not a PE file")
    opt = pe + 24
    security_dir = opt + (96 if struct.unpack_from("<H", data, opt)[0] == 0x10B else 112) + 8 * 4
    if struct.unpack_from("<I", data, security_dir + 4)[0]:
        raise SystemExit(f"{path}: already signed; mark it before signing")
    # The file header's Characteristics, after Machine, NumberOfSections,
    # TimeDateStamp, PointerToSymbolTable, NumberOfSymbols and
    # SizeOfOptionalHeader.
    field = pe + 4 + 18
    characteristics, = struct.unpack_from("<H", data, field)
    if characteristics & FLAGS == FLAGS:
        return f"already run from swap ({characteristics:#06x})"
    struct.pack_into("<H", data, field, characteristics | FLAGS)
    sum_field = opt + 64
    if struct.unpack_from("<I", data, sum_field)[0]:
        struct.pack_into("<I", data, sum_field, checksum(bytes(data), sum_field))
    with open(path, "wb") as f:
        f.write(data)
    return f"characteristics {characteristics:#06x} -> {characteristics | FLAGS:#06x}"


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    print(f"{sys.argv[1]}: {mark(sys.argv[1])}")
