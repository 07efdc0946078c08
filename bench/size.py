"""Executable size by part, against NSIS; no Wine needed."""
from pathlib import Path

import mapsize
from figures import log, payload_bytes
from nsis import make_nsis_gui


def bench_size(win32, win64, repo, nsis_dir):
    payload_dir = repo / "payload"
    payload = payload_bytes(payload_dir)
    results = {}
    for arch, build, target in (("i686", win32, "x86-unicode"), ("x86_64", win64, "amd64-unicode")):
        exe = build / "setup" / "setup.exe"
        if not exe.exists():
            log(f"size: no {exe}; skipped")
            continue
        like = make_nsis_gui(repo / "content", nsis_dir / f"gui-empty-{arch}.exe", target)
        entry = {"exe": exe.stat().st_size, "payload": payload, "stub": exe.stat().st_size - payload,
                 "nsis_stub": (Path("/usr/share/nsis/Stubs") / f"zlib-{target}").stat().st_size,
                 "nsis_like": like.stat().st_size, "parts": None, "map": None}
        map_file = build / "setup" / "setup.map"
        if map_file.exists():
            analysed = mapsize.analyse(map_file)
            entry["parts"] = mapsize.parts(analysed, entry["exe"])
            entry["map"] = {k: v for k, v in analysed.items() if k != "by_member"}
        results[arch] = entry
        log(f"size {arch}: setup.exe {entry['exe']:,} B, stub {entry['stub']:,} B; NSIS like for like "
            f"{entry['nsis_like']:,} B ({entry['stub'] / entry['nsis_like']:.2f} x)")
    return results
