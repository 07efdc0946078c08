#!/usr/bin/env python3
"""Writes the benchmark payloads, each a folder with its catalogue file.lst.

  default  the product's own payload folder when it holds a catalogue, else
           stand-ins with the catalogue's names and sizes (about 2.7 MB, ten files)
  big      the same ten names, scaled to 256 MiB in all
  small    10,000 files: the catalogue, three of the product's names and
           9,996 model files, 4 KiB each

The bytes are deterministic (fixed seeds) and half compressible, like
executables: every 4 KiB block is 2 KiB of noise and 2 KiB of repeated text,
so a compressing installer neither wins nor loses unfairly. A folder that was
already written by this version is left alone, so the packed modules are not
rebuilt on every run.
"""
import random
import shutil
import sys
from pathlib import Path

VERSION = "bench-payload-2"
PAYLOAD_VERSION = "1.05.001"

# The present payload's catalogue: name and size.
CATALOGUE = [
    ("Tarvo.cnt", 2 * 1024),
    ("tarvo.dk", 1126 * 1024),
    ("Tarvo.exe", 922 * 1024),
    ("TARVO.HLP", 280 * 1024),
    ("Sekvo.DK", 37 * 1024),
    ("file.lst", None),
    ("PA.def", 64 * 1024 + 4),
    ("PB.def", 64 * 1024 + 4),
    ("PC.def", 64 * 1024 + 4),
    ("PD.def", 64 * 1024 + 4),
]

BIG_TOTAL = 256 * 1024 * 1024
SMALL_FILES = 10_000
SMALL_SIZE = 4096

TEXT = (b"Stand-in payload bytes for the install benchmark; not a real program. " * 40)[:2048]


def content(seed: int, size: int) -> bytes:
    rng = random.Random(seed)
    blocks = (size + 4095) // 4096
    noise = rng.randbytes(blocks * 2048)
    return b"".join(noise[i * 2048:(i + 1) * 2048] + TEXT for i in range(blocks))[:size]


def write_catalogue(folder: Path, names) -> None:
    text = "".join(name + "\r\n" for name in names) + PAYLOAD_VERSION + "\r\n"
    (folder / "file.lst").write_bytes(text.encode("cp1252"))


def write_payload(folder: Path, files) -> None:
    """files: (name, size) in catalogue order; size None is the catalogue itself."""
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir(parents=True)
    for seed, (name, size) in enumerate(files, start=1):
        if size is not None:
            (folder / name).write_bytes(content(seed, size))
    write_catalogue(folder, [name for name, _ in files])


def make_default(folder: Path, product_payload: Path) -> None:
    catalogue = product_payload / "file.lst"
    if catalogue.exists():
        if folder.exists():
            shutil.rmtree(folder)
        folder.mkdir(parents=True)
        lines = catalogue.read_bytes().decode("cp1252").splitlines()
        for line in lines[:-1]:
            target = folder / line.replace("\\", "/")
            target.parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(product_payload / line.replace("\\", "/"), target)
        return
    write_payload(folder, CATALOGUE)


def make_big(folder: Path) -> None:
    sized = [(name, size) for name, size in CATALOGUE if size is not None]
    total = sum(size for _, size in sized)
    files = []
    for name, size in CATALOGUE:
        files.append((name, None if size is None else (size * BIG_TOTAL // total) // 4096 * 4096))
    write_payload(folder, files)


def make_small(folder: Path) -> None:
    files = [("file.lst", None), ("Tarvo.exe", SMALL_SIZE), ("tarvo.dk", SMALL_SIZE), ("Sekvo.DK", SMALL_SIZE)]
    files += [(f"P{i:04d}.def", SMALL_SIZE) for i in range(SMALL_FILES - len(files))]
    write_payload(folder, files)


def main() -> int:
    if len(sys.argv) != 3:
        print("usage: make_payloads.py <output folder> <product payload folder>", file=sys.stderr)
        return 2
    root = Path(sys.argv[1])
    product_payload = Path(sys.argv[2])
    root.mkdir(parents=True, exist_ok=True)
    makers = {
        "default": lambda f: make_default(f, product_payload),
        "big": make_big,
        "small": make_small,
    }
    for name, make in makers.items():
        stamp = root / f"{name}.stamp"
        source_stamp = ""
        if name == "default" and (product_payload / "file.lst").exists():
            # Follow the product's payload when it changes.
            source_stamp = str(max(p.stat().st_mtime_ns for p in product_payload.rglob("*") if p.is_file()))
        expected = VERSION + source_stamp
        if stamp.exists() and stamp.read_text() == expected and (root / name / "file.lst").exists():
            continue
        make(root / name)
        stamp.write_text(expected)
        print(f"payload {name} written")
    return 0


if __name__ == "__main__":
    sys.exit(main())
