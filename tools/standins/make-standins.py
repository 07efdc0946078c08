#!/usr/bin/env python3
"""Makes the stand-in payload: the catalogue file.lst and one stand-in per listed file.

The real payload files are the maker's. These stand-ins have the real files'
names and about their sizes, are the same on every run, and say in their
first bytes that they are stand-ins. Tarvo.exe is a real, tiny Windows program
(tarvo_standin.cpp) padded to size with overlay bytes the loader ignores. It is
built for x86-64 so that it starts on 64-bit Windows and on a 64-bit-only Wine,
where tests start the installed copy to hold its file open.

Usage: make-standins.py [--arch x86_64|i686] [<out-folder>]   (default: the payload folder)
The committed stand-ins are the x86_64 ones; i686 makes a Tarvo.exe that also
starts on 32-bit Windows.
"""
import argparse
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "payload"))

VERSION = "1.05.001"
# Catalogue order; None marks the catalogue itself.
FILES = [
    ("Tarvo.cnt", 2_048),
    ("tarvo.dk", 1_126_400),
    ("Tarvo.exe", 921_600),
    ("TARVO.HLP", 286_720),
    ("Sekvo.DK", 37_888),
    ("file.lst", None),
    ("PA.def", 65_540),
    ("PB.def", 65_540),
    ("PC.def", 65_540),
    ("PD.def", 65_540),
]

COMPILERS = {"x86_64": "x86_64-w64-mingw32-g++-win32", "i686": "i686-w64-mingw32-g++-win32"}
# No time stamp and no symbols, so the same compiler gives the same bytes.
COMPILE_FLAGS = ["-O2", "-s", "-municode", "-mwindows", "-static-libgcc", "-static-libstdc++",
                 "-Wall", "-Wextra", "-Wl,--no-insert-timestamp"]


def filler(name, start, size):
    """Numbered text lines, so any shifted or swapped byte range is visible."""
    out = bytearray()
    offset = start
    while len(out) < size:
        line = f"{name} stand-in, byte {offset:08d}\r\n".encode("ascii")
        out += line
        offset += len(line)
    return bytes(out[:size])


def text_standin(name, size):
    head = (f"STAND-IN for {name}: not the real file. Deterministic filler of {size} bytes "
            f"in place of the maker's file.\r\n").encode("ascii")
    return head + filler(name, len(head), size - len(head))


def tarvo_exe(size, compiler):
    with tempfile.TemporaryDirectory() as tmp:
        exe = os.path.join(tmp, "Tarvo.exe")
        subprocess.run([compiler, *COMPILE_FLAGS, "-o", exe, os.path.join(HERE, "tarvo_standin.cpp")],
                       check=True, cwd=HERE)
        with open(exe, "rb") as f:
            program = f.read()
    if len(program) >= size:
        sys.exit(f"the stand-in program is {len(program)} bytes, more than the {size} it stands in for")
    head = b"STAND-IN overlay for Tarvo.exe: padding after the program, not part of it.\r\n"
    return program + head + filler("Tarvo.exe", len(program) + len(head), size - len(program) - len(head))


def main():
    parser = argparse.ArgumentParser(description="Makes the stand-in payload.")
    parser.add_argument("--arch", choices=sorted(COMPILERS), default="x86_64")
    parser.add_argument("out", nargs="?", default=DEFAULT_OUT)
    args = parser.parse_args()
    out = args.out
    os.makedirs(out, exist_ok=True)
    catalogue = "".join(f"{name}\r\n" for name, _ in FILES) + f"{VERSION}\r\n"
    with open(os.path.join(out, "file.lst"), "wb") as f:
        f.write(catalogue.encode("ascii"))
    for name, size in FILES:
        if size is None:
            continue
        data = tarvo_exe(size, COMPILERS[args.arch]) if name == "Tarvo.exe" else text_standin(name, size)
        assert len(data) == size
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
