#!/usr/bin/env python3
"""The longest version line the packer accepts still makes a whole version
resource of the program's own resource script: every length field of that
resource is 16 bits wide, and one line too long for it breaks the outermost.

Usage: version_limit.py <windres> <setup.rc folder> <core/catalogue.h> <scratch folder>
"""
import os
import re
import struct
import subprocess
import sys

RT_VERSION = 16


def version_resource(res):
    """The RT_VERSION data of a compiled resource file."""
    at = 0
    while at < len(res):
        size, header = struct.unpack_from("<II", res, at)
        if res[at + 8:at + 12] == struct.pack("<HH", 0xFFFF, RT_VERSION):
            return res[at + header:at + header + size]
        at += (header + size + 3) & ~3
    raise SystemExit("no version resource in the compiled script")


def compile_with(windres, rc_folder, scratch, length):
    version = "7" * length
    os.makedirs(scratch, exist_ok=True)
    with open(os.path.join(scratch, "payload_version.h"), "w") as f:
        f.write(f'#pragma once\n#define PAYLOAD_VERSION_W L"{version}"\n#define PAYLOAD_VERSION_A "{version}"\n'
                "#define PAYLOAD_VERSION_NUMBERS 0,0,0,0\n")
    out = os.path.join(scratch, "setup.res")
    subprocess.run([windres, "-I", scratch, "-I", rc_folder, "-i", os.path.join(rc_folder, "setup.rc"),
                    "-O", "res", "-o", out], check=True)
    with open(out, "rb") as f:
        return version_resource(f.read())


def main():
    windres, rc_folder, header, scratch = sys.argv[1:5]
    with open(header) as f:
        limit = int(re.search(r"kMaxVersionLength = (\d+);", f.read()).group(1))
    failures = []
    for length, whole in ((limit, True), (limit * 2, False)):
        data = compile_with(windres, rc_folder, scratch, length)
        stated = struct.unpack_from("<H", data, 0)[0]
        print(f"version of {length} characters: {len(data)} bytes, the resource states {stated}")
        if (stated == len(data)) != whole:
            failures.append(f"a version of {length} characters {'breaks' if whole else 'fits in'} the version resource")
    for failure in failures:
        print("FAIL", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
