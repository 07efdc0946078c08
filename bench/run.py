#!/usr/bin/env python3
"""Runs every benchmark side by side in one go, prints a table and writes
docs/BENCHMARKS.md with the install-time plot.

Called by scripts/bench.sh once everything is built; see there for the
arguments. Goals are printed and written down, never asserted.

The parts beside it: figures.py (payloads, run counts, goals, spreads),
wine.py (the Wine driver), nsis.py (the installers measured against),
install.py, startup.py, size.py and memory.py (one family of benchmarks each),
plot.py, and report.py with its text in report.md. The Wine prefix is set up
as the acceptance harness sets up its own (tests/support/wineprefix.py).
"""
import argparse
import datetime
import json
import os
import shutil
import sys
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parent))
from figures import drop_caches, log  # noqa: E402
from install import bench_check, bench_in_process, bench_whole_process, same_dlls  # noqa: E402
from memory import bench_memory  # noqa: E402
from report import report  # noqa: E402
from size import bench_size  # noqa: E402
from startup import bench_startup  # noqa: E402
from wine import Wine  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--win64", required=True, help="64-bit build folder with the benchmark programs")
    parser.add_argument("--win32", required=True, help="32-bit build folder with setup.exe")
    parser.add_argument("--payloads", required=True, help="folder of the generated payloads")
    parser.add_argument("--repo", required=True)
    parser.add_argument("--docs", required=True)
    parser.add_argument("--quick", action="store_true", help="one or two runs of each, to try the harness")
    parser.add_argument("--report-only", action="store_true",
                        help="write the report again from the figures of the last run")
    args = parser.parse_args()
    started = time.perf_counter()
    win64, win32, repo = (Path(p).resolve() for p in (args.win64, args.win32, args.repo))
    payload_root = Path(args.payloads).resolve()
    saved = win64 / "bench-figures.json"
    if args.report_only:
        report(args, json.loads(saved.read_text()), payload_root)
        return

    dlls = same_dlls(win64)
    cold_allowed = drop_caches()
    if not cold_allowed:
        log("the page cache cannot be emptied here (needs root): no cold figures")
    load_before = os.getloadavg()
    wine = Wine(win64 / "wineprefix", os.environ.get("DISPLAY"))
    wine.start()
    try:
        shutil.rmtree(wine.drive_c / "bench", ignore_errors=True)
        inproc = bench_in_process(wine, win64, payload_root, args.quick, cold_allowed)
        whole = bench_whole_process(wine, win64, payload_root, args.quick, cold_allowed)
        startup = bench_startup(wine, win64, repo, args.quick, cold_allowed)
        check = bench_check(wine, win64, args.quick)
        memory = bench_memory(wine, win64, args.quick)
    finally:
        wine.stop()
    shutil.rmtree(wine.drive_c / "bench", ignore_errors=True)
    sizes = bench_size(win32, win64, repo, win64 / "bench" / "nsis")
    figures = {"inproc": inproc, "whole": whole, "startup": startup, "sizes": sizes, "memory": memory, "check": check,
               "dlls": dlls, "cold_allowed": cold_allowed, "elapsed": time.perf_counter() - started,
               "when": f"{datetime.datetime.utcnow():%Y-%m-%d %H:%M}",
               "load": [round(load_before[0], 2), round(os.getloadavg()[0], 2)]}
    saved.write_text(json.dumps(figures))
    report(args, figures, payload_root)


if __name__ == "__main__":
    main()
