#!/usr/bin/env python3
"""Moves the resource section of a linked Windows executable to a page boundary
in the file, in place.

The payload travels as resources. The loader maps a section straight from the
file only when its file offset is a whole number of pages; otherwise (Wine does
so) it copies the section into private memory when the program starts, the
whole payload included. Linking everything at a page-sized file alignment would
guarantee that too, but pads every section; this pads once, in front of the
resources. Nothing's address in memory changes, so the code, the relocations
and the resource directory stay valid.

  align_resources.py <file.exe>
"""
import struct
import sys

PAGE = 0x1000


def checksum(data, field):
    # The PE header checksum: a folded 16-bit sum of the file, the field itself
    # counted as zero, plus the file's length.
    data = data[:field] + b"\0\0\0\0" + data[field + 4:]
    if len(data) % 2:
        data += b"\0"
    total = 0
    for (word,) in struct.iter_unpack("<H", data):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return ((total & 0xFFFF) + (total >> 16) & 0xFFFF) + len(data)


def align(path):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit(f"{path}: not a PE file")
    count, = struct.unpack_from("<H", data, pe + 6)
    symbols, = struct.unpack_from("<I", data, pe + 12)
    optional_size, = struct.unpack_from("<H", data, pe + 20)
    opt = pe + 24
    table = opt + optional_size
    sections = [table + 40 * i for i in range(count)]
    rsrc = next((s for s in sections if data[s:s + 8].rstrip(b"\0") == b".rsrc"), None)
    if rsrc is None:
        return "no resources"
    start, = struct.unpack_from("<I", data, rsrc + 20)
    pad = -start % PAGE
    if pad == 0:
        return f".rsrc already at {start:#x}"
    # A signature's table is addressed by file offset and would be broken;
    # signing comes after this step.
    security_dir = opt + (96 if struct.unpack_from("<H", data, opt)[0] == 0x10B else 112) + 8 * 4
    if struct.unpack_from("<I", data, security_dir + 4)[0]:
        raise SystemExit(f"{path}: already signed; align before signing")
    for s in sections:
        raw, = struct.unpack_from("<I", data, s + 20)
        if raw >= start:
            struct.pack_into("<I", data, s + 20, raw + pad)
    if symbols >= start:
        struct.pack_into("<I", data, pe + 12, symbols + pad)
    data[start:start] = bytes(pad)
    field = opt + 64
    if struct.unpack_from("<I", data, field)[0]:
        struct.pack_into("<I", data, field, checksum(bytes(data), field))
    with open(path, "wb") as f:
        f.write(data)
    return f".rsrc moved from {start:#x} to {start + pad:#x}"


if __name__ == "__main__":
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    print(f"{sys.argv[1]}: {align(sys.argv[1])}")
