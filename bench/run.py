#!/usr/bin/env python3
"""Runs every benchmark side by side in one go, prints a table and writes
docs/BENCHMARKS.md with the install-time plot.

Called by scripts/bench.sh once everything is built; see there for the
arguments. Goals are printed and written down, never asserted.
"""
import argparse
import datetime
import json
import os
import platform
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import mapsize  # noqa: E402

# name, plot label, in-process runs, whole-process rounds, warm-up run or round first.
# Ten thousand files take a minute per run under Wine; fewer runs keep the whole
# benchmark within a quarter of an hour.
PAYLOADS = [
    ("default", "2.7 MB, 10 files", 15, 8, True),
    ("small", "10,000 files of 4 KB", 2, 2, False),
    ("big", "256 MB, 10 files", 5, 3, True),
]
QUICK_RUNS = {"default": (3, 2), "small": (1, 1), "big": (1, 1)}

GOAL_BIG = 1.10
GOAL_SMALL = 1.5
GOAL_MEMORY = 4 * 1024 * 1024

MIB = 1024 * 1024


def log(text):
    print(text, flush=True)


def win_path(path: Path) -> str:
    return "Z:" + str(path.resolve()).replace("/", "\\")


def payload_files(folder: Path):
    """The catalogue's file lines (version dropped) of a payload folder."""
    lines = (folder / "file.lst").read_bytes().decode("cp1252").splitlines()
    return lines[:-1]


def payload_bytes(folder: Path) -> int:
    return sum((folder / line.replace("\\", "/")).stat().st_size for line in payload_files(folder))


class Wine:
    """One prefix, one persistent server: every timed process then pays its own
    start-up, as on a machine where Windows is already running, but not the
    server's."""

    def __init__(self, prefix: Path):
        self.prefix = prefix
        self.env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        # Console programs and silent installers need no display.
        self.env.pop("DISPLAY", None)
        self.drive_c = prefix / "drive_c"

    def start(self):
        if not (self.prefix / "system.reg").exists():
            log("creating the Wine prefix (once)")
            subprocess.run(["wine", "wineboot", "--init"], env=self.env, check=True, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "--wait"], env=self.env, check=True)
        subprocess.run(["wineserver", "-p"], env=self.env, check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The first process after a server start sets up the session; keep it out of every figure.
        self.run(["cmd", "/c", "exit"])

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env)

    def run(self, args, check=False):
        # Files, not pipes: the services the first process starts outlive it
        # and would hold a pipe open for ever.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run(["wine", *args], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=err).returncode
            out.seek(0)
            err.seek(0)
            result = subprocess.CompletedProcess(args, code, out.read().decode(errors="replace"),
                                                 err.read().decode(errors="replace"))
        if check and result.returncode != 0:
            raise RuntimeError(f"{' '.join(map(str, args))} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
        return result

    def timed(self, args):
        start = time.perf_counter()
        result = self.run(args)
        return time.perf_counter() - start, result


# --- 1. install speed against CopyFileW, in one process ------------------------

def bench_in_process(wine, build, payload_root, quick):
    results = {}
    exe = build / "bench" / "bench_install.exe"
    for name, _, runs, _, warm in PAYLOADS:
        if quick:
            runs = QUICK_RUNS[name][0]
        log(f"in-process: {name}, {runs} runs of each")
        dll = build / "bench" / f"payload_{name}.dll"
        result = wine.run([str(exe), name, win_path(dll), win_path(payload_root / name),
                           f"C:\\bench\\inproc-{name}", str(runs), "1" if warm else "0"], check=True)
        ours, copy = [], []
        for line in result.stdout.splitlines():
            fields = line.split("\t")
            if fields[0] == "run" and (int(fields[2]) > 0 or not warm):
                (ours if fields[3] == "ours" else copy).append(float(fields[4]))
        results[name] = {"ours": statistics.median(ours), "copy": statistics.median(copy),
                         "ours_runs": ours, "copy_runs": copy}
        r = results[name]
        log(f"  ours {r['ours']:.1f} ms, CopyFileW {r['copy']:.1f} ms, ratio {r['ours'] / r['copy']:.3f}")
    return results


# --- 2. whole process against NSIS -----------------------------------------------

NSIS_SCRIPT = """Unicode true
Target {target}
{compress}
; identical files would be stored once; none are, and the search is quadratic in the file count
SetDatablockOptimize off
Name "Benchmark payload"
OutFile "{out}"
InstallDir "C:\\bench\\nsis"
RequestExecutionLevel user
SilentInstall silent
Section
  SetOutPath "$INSTDIR"
  File /r "{source}/*.*"
SectionEnd
"""


def make_nsis(source: Path, out: Path, target: str, compress: bool):
    out.parent.mkdir(parents=True, exist_ok=True)
    stamp = out.with_suffix(".stamp")
    newest = max(p.stat().st_mtime_ns for p in source.iterdir())
    if out.exists() and stamp.exists() and stamp.read_text() == str(newest):
        return out
    script = out.with_suffix(".nsi")
    script.write_text(NSIS_SCRIPT.format(target=target, compress="" if compress else "SetCompress off",
                                         out=out, source=source))
    subprocess.run(["makensis", "-V1", str(script)], check=True)
    stamp.write_text(str(newest))
    return out


def count_files(folder: Path) -> int:
    return sum(1 for p in folder.rglob("*") if p.is_file())


def bench_whole_process(wine, build, payload_root, quick):
    headless = build / "bench" / "bench_headless.exe"
    nsis_dir = build / "bench" / "nsis"
    results = {}
    for name, _, _, rounds, warm in PAYLOADS:
        if quick:
            rounds = QUICK_RUNS[name][1]
        source = payload_root / name
        log(f"whole process: {name}: building the NSIS installers")
        store = make_nsis(source, nsis_dir / f"{name}-store.exe", "amd64-unicode", compress=False)
        zlib = make_nsis(source, nsis_dir / f"{name}-zlib.exe", "amd64-unicode", compress=True)
        files = len(payload_files(source))
        contenders = [
            # ours leaves the catalogue out and renames two modules: one file fewer
            ("ours", lambda d: [str(headless), win_path(build / "bench" / f"payload_{name}.dll"), d], files - 1),
            ("nsis-store", lambda d: [str(store), "/S", f"/D={d}"], files),
            ("nsis-zlib", lambda d: [str(zlib), "/S", f"/D={d}"], files),
        ]
        times = {c[0]: [] for c in contenders}
        log(f"whole process: {name}, {rounds} rounds, alternating")
        for round_ in range(0 if warm else 1, rounds + 1):  # round 0 warms the caches and is not counted
            order = contenders[round_ % 3:] + contenders[:round_ % 3]
            for label, command, expected in order:
                target = wine.drive_c / "bench" / f"whole-{label}"
                shutil.rmtree(target, ignore_errors=True)
                seconds, result = wine.timed(command(f"C:\\bench\\whole-{label}"))
                found = count_files(target)
                if result.returncode != 0 or found != expected:
                    raise RuntimeError(f"{label} on {name}: exit {result.returncode}, {found} of {expected} files\n"
                                       f"{result.stdout}{result.stderr}")
                if round_ > 0:
                    times[label].append(seconds * 1000)
                shutil.rmtree(target, ignore_errors=True)
        results[name] = {label: statistics.median(v) for label, v in times.items()}
        results[name]["runs"] = times
        results[name]["sizes"] = {"nsis-store": store.stat().st_size, "nsis-zlib": zlib.stat().st_size}
        log("  " + ", ".join(f"{label} {results[name][label]:.0f} ms" for label in times))
    return results


# --- 3. executable size -------------------------------------------------------------

STUBS = {"i686": "x86-unicode", "x86_64": "amd64-unicode"}
TRIPLETS = {"i686": "i686-w64-mingw32", "x86_64": "x86_64-w64-mingw32"}


def bench_size(builds, repo_payload, maps, nsis_dir):
    results = {}
    payload = payload_bytes(repo_payload)
    for arch, build in builds.items():
        exe = build / "setup" / "setup.exe"
        if not exe.exists():
            log(f"size: no {exe}; skipped")
            continue
        stripped = build / "bench-setup-stripped.exe"
        subprocess.run([f"{TRIPLETS[arch]}-strip", "-o", str(stripped), str(exe)], check=True)
        stub = Path("/usr/share/nsis/Stubs") / f"zlib-{STUBS[arch]}"
        nsis = make_nsis(repo_payload, nsis_dir / f"product-{arch}-store.exe", STUBS[arch], compress=False)
        entry = {
            "exe": exe.stat().st_size,
            "stripped": stripped.stat().st_size,
            "payload": payload,
            "nsis_stub": stub.stat().st_size,
            "nsis_installer_overhead": nsis.stat().st_size - payload,
            "map": None,
        }
        entry["overhead"] = entry["exe"] - payload
        entry["stripped_overhead"] = entry["stripped"] - payload
        map_file = maps[arch] / "setup.exe.map"
        if map_file.exists():
            entry["map"] = mapsize.analyse(map_file)
        results[arch] = entry
        log(f"size {arch}: setup.exe {entry['exe']:,} B, payload {payload:,} B, overhead {entry['overhead']:,} B "
            f"(stripped {entry['stripped_overhead']:,} B); NSIS stub {entry['nsis_stub']:,} B")
    return results


# --- 4. memory -------------------------------------------------------------------------

def bench_memory(wine, build, quick):
    headless = build / "bench" / "bench_headless.exe"
    results = {}
    for name in ("default", "big"):
        samples = []
        for attempt in range(1 if quick else 2):
            target = wine.drive_c / "bench" / f"mem-{name}"
            shutil.rmtree(target, ignore_errors=True)
            result = wine.run([str(headless), win_path(build / "bench" / f"payload_{name}.dll"),
                               f"C:\\bench\\mem-{name}", "--memory"], check=True)
            shutil.rmtree(target, ignore_errors=True)
            for line in result.stdout.splitlines():
                if line.startswith("mem\t"):
                    samples.append(dict((k, int(v)) for k, v in (f.split("=") for f in line.split("\t")[1:])))
        worst = max(samples, key=lambda s: s["peak"])
        results[name] = worst
        log(f"memory {name}: private before load {worst['before'] / MIB:.1f} MiB, after load "
            f"{worst['loaded'] / MIB:.1f} MiB, peak during the run {worst['peak'] / MIB:.1f} MiB")
    return results


# --- report ------------------------------------------------------------------------------

def mb(n):
    return f"{n / 1e6:.1f} MB"


def kib(n):
    return f"{n / 1024:,.1f} KiB"


def rate(value):
    return f"{value:.0f}" if value >= 100 else f"{value:.1f}" if value >= 10 else f"{value:.2f}"


def verdict(met):
    return "met" if met else "**missed**"


def tool_version(command):
    try:
        return subprocess.run(command, capture_output=True, text=True).stdout.splitlines()[0].strip()
    except (OSError, IndexError):
        return "?"


def machine_line():
    cpu = "?"
    try:
        for line in Path("/proc/cpuinfo").read_text().splitlines():
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    except OSError:
        pass
    return (f"{cpu}, {os.cpu_count()} cores, Linux {platform.release()}; {tool_version(['wine', '--version'])}; "
            f"{tool_version(['x86_64-w64-mingw32-g++-posix', '--version'])}; makensis "
            f"{tool_version(['makensis', '-VERSION'])}")


def plot(inproc, whole, sizes_of, docs: Path, work: Path):
    data = work / "bench-install-time.dat"
    # The ten-file payloads make one line; the ten thousand small files stand
    # alone after a blank line, so no line joins unlike shapes.
    rows = [p for p in PAYLOADS if p[0] != "small"] + [None] + [p for p in PAYLOADS if p[0] == "small"]
    with data.open("w") as f:
        f.write("# MB label ours copy ours_whole nsis_store nsis_zlib\n")
        for row in rows:
            if row is None:
                f.write("\n")
                continue
            name, label, *_ = row
            f.write(f"{sizes_of[name] / 1e6:.3f} \"{label}\" {inproc[name]['ours']:.3f} {inproc[name]['copy']:.3f} "
                    f"{whole[name]['ours']:.3f} {whole[name]['nsis-store']:.3f} {whole[name]['nsis-zlib']:.3f}\n")
    png = docs / "bench-install-time.png"
    script = f"""set terminal pngcairo size 900,640 noenhanced font ",10"
set output "{png}"
set title "Install time against payload size (medians, under Wine; the 10,000-file payload stands alone)"
unset xlabel
set ylabel "time (ms)"
set logscale xy
set key below
set grid
set xrange [1.5:500]
plot "{data}" using 1:3:xtic(2) with linespoints lw 2 pt 7 title "ours, installation run (in process)", \\
     "" using 1:4 with linespoints lw 2 pt 5 title "CopyFileW of the same files (in process)", \\
     "" using 1:5 with linespoints lw 2 pt 9 title "ours, whole process", \\
     "" using 1:6 with linespoints lw 2 pt 11 title "NSIS, no compression, whole process", \\
     "" using 1:7 with linespoints lw 2 pt 13 title "NSIS, zlib, whole process"
"""
    gp = work / "bench-install-time.gp"
    gp.write_text(script)
    subprocess.run(["gnuplot", str(gp)], check=True)
    return png


def report(args, inproc, whole, sizes, memory, payload_root, elapsed, when):
    sizes_of = {name: payload_bytes(payload_root / name) for name, *_ in PAYLOADS}
    counts = {name: len(payload_files(payload_root / name)) for name, *_ in PAYLOADS}
    labels = {name: label for name, label, *_ in PAYLOADS}
    docs = Path(args.docs)
    docs.mkdir(parents=True, exist_ok=True)
    png = plot(inproc, whole, sizes_of, docs, Path(args.win64))

    out = []
    goals = []
    w = out.append
    w("# Benchmarks")
    w("")
    w("Install speed, executable size and memory of the setup program's installation run, measured side")
    w("by side in one run so that the ratios hold on a noisy machine. Regenerate with")
    w("")
    w("    ./scripts/bench.sh")
    w("")
    w(f"Last run: {when} UTC, {elapsed / 60:.1f} minutes of measuring (the build comes before)"
      f"{' (quick mode: too few runs to trust)' if args.quick else ''}. Machine: {machine_line()}.")
    w("Everything Windows runs under Wine (64-bit); the figures are Wine's file system on Linux, not NTFS.")
    w("")
    w("Payloads (made by `bench/make_payloads.py`, deterministic, half compressible):")
    w("")
    w("| payload | files | bytes |")
    w("|---|---:|---:|")
    for name, *_ in PAYLOADS:
        w(f"| {labels[name]} (`{name}`) | {counts[name]:,} | {sizes_of[name]:,} |")
    w("")
    w("The default payload is the product's own `payload/` folder. Each payload is packed by the product's")
    w("packer into a resource-only module that the benchmark programs load and hand to `InstallInto`.")
    w("")

    w("## 1. Install speed against CopyFileW (one process)")
    w("")
    w("`bench_install.exe` runs `PrepareTargetFolder` + `InstallInto` (the very code behind Next) into a fresh")
    w("folder and, alternating in the same process, `CreateDirectoryW` + `CopyFileW` of the same files from the")
    w("payload folder: the practical limit. One warm-up pair is dropped (not for the 10,000 files, where one")
    w("run takes a minute); medians of the rest.")
    w("")
    w("| payload | runs | ours (ms) | CopyFileW (ms) | ours / copy | ours, min–max | copy, min–max | ours (MB/s) |")
    w("|---|---:|---:|---:|---:|---:|---:|---:|")
    for name, *_ in PAYLOADS:
        r = inproc[name]
        w(f"| {labels[name]} | {len(r['ours_runs'])} | {r['ours']:.1f} | {r['copy']:.1f} | "
          f"{r['ours'] / r['copy']:.2f} | {min(r['ours_runs']):.1f}–{max(r['ours_runs']):.1f} | "
          f"{min(r['copy_runs']):.1f}–{max(r['copy_runs']):.1f} | {rate(sizes_of[name] / 1e6 / (r['ours'] / 1000))} |")
    w("")
    ratio_big = inproc["big"]["ours"] / inproc["big"]["copy"]
    ratio_small = inproc["small"]["ours"] / inproc["small"]["copy"]
    goals.append((f"install time ≤ {GOAL_BIG:.2f} × CopyFileW on 256 MB", f"{ratio_big:.2f} ×", ratio_big <= GOAL_BIG))
    goals.append((f"install time ≤ {GOAL_SMALL:.1f} × CopyFileW on 10,000 small files", f"{ratio_small:.2f} ×",
                  ratio_small <= GOAL_SMALL))

    w("## 2. Whole process against NSIS")
    w("")
    w("Whole-process wall time, Wine start included, alternating the three in rotating order; one warm-up")
    w("round dropped (again not for the 10,000 files). Ours: `bench_headless.exe` (a console program that does what Next does: `PrepareTargetFolder`")
    w("and `InstallInto`, payload in a loaded module). NSIS: Debian's `makensis`, `Target amd64-unicode`,")
    w("`File /r` of the same folder, run as `installer.exe /S /D=C:\\...`; once with `SetCompress off`, once")
    w("with its default compression (zlib). NSIS checks the CRC of its whole file before installing (its default).")
    w("")
    w("| payload | rounds | ours (ms) | NSIS, no compression (ms) | NSIS, zlib (ms) | ours / NSIS store | ours / NSIS zlib |")
    w("|---|---:|---:|---:|---:|---:|---:|")
    for name, *_ in PAYLOADS:
        r = whole[name]
        w(f"| {labels[name]} | {len(r['runs']['ours'])} | {r['ours']:.0f} | {r['nsis-store']:.0f} | "
          f"{r['nsis-zlib']:.0f} | {r['ours'] / r['nsis-store']:.2f} | {r['ours'] / r['nsis-zlib']:.2f} |")
        goals.append((f"faster than NSIS, whole process, {labels[name]}",
                      f"{r['ours']:.0f} ms against {min(r['nsis-store'], r['nsis-zlib']):.0f} ms",
                      r["ours"] < r["nsis-store"] and r["ours"] < r["nsis-zlib"]))
    w("")
    w(f"![Install time against payload size]({png.name})")
    w("")

    w("## 3. Executable size")
    w("")
    w("Stub overhead = size of `setup.exe` − bytes of the payload files it carries (catalogue included). NSIS:")
    w("the size of its stub of the same target (`/usr/share/nsis/Stubs/zlib-…`), and the overhead of a real")
    w("NSIS installer of the same payload without compression (stub + script + headers).")
    w("")
    w("| target | setup.exe | payload | overhead | overhead, stripped | NSIS stub | NSIS installer overhead |")
    w("|---|---:|---:|---:|---:|---:|---:|")
    for arch, s in sizes.items():
        w(f"| {arch} | {s['exe']:,} | {s['payload']:,} | {kib(s['overhead'])} | {kib(s['stripped_overhead'])} | "
          f"{kib(s['nsis_stub'])} | {kib(s['nsis_installer_overhead'])} |")
        goals.append((f"stub overhead ≤ NSIS stub, {arch}",
                      f"{kib(s['overhead'])} against {kib(s['nsis_stub'])}"
                      f" ({s['overhead'] / s['nsis_stub']:.1f} ×)", s["overhead"] <= s["nsis_stub"]))
    w("")
    for arch, s in sizes.items():
        if s["map"] and not any("engine" in name for name, _ in s["map"]["libraries"]):
            w(f"Note: the {arch} `setup.exe` of this commit does not link the engine yet; its overhead is the")
            w("program entry, the C runtime start-up and the content resources only.")
            w("")
    for arch, s in sizes.items():
        if not s["map"]:
            continue
        w(f"### Where the bytes go, {arch} (linker map)")
        w("")
        w(mapsize.markdown(s["map"]))
        w("")

    w("## 4. Memory")
    w("")
    w("Private bytes of `bench_headless.exe --memory`: before loading the payload module, after loading it,")
    w("and the highest value seen during the run (a thread samples every millisecond and every progress")
    w("step samples too, because Wine reports the current figure as `PeakPagefileUsage`). Wine leaves")
    w("`PrivateUsage` empty; its `PagefileUsage` (the same figure on Windows) is the process's resident")
    w("anonymous memory.")
    w("")
    w("| payload | before load | after load | peak during run | run's own growth |")
    w("|---|---:|---:|---:|---:|")
    for name in ("default", "big"):
        m = memory[name]
        w(f"| {labels[name]} | {m['before'] / MIB:.2f} MiB | {m['loaded'] / MIB:.2f} MiB | {m['peak'] / MIB:.2f} MiB | "
          f"{(m['peak'] - m['loaded']) / MIB:.2f} MiB |")
    growth = memory["big"]["peak"] - memory["default"]["peak"]
    w("")
    w(f"Growth of the peak from the 2.7 MB to the 256 MB payload: {growth / MIB:.2f} MiB.")
    w("")
    goals.append(("private memory growth 2.7 MB → 256 MB < 4 MB", f"{growth / MIB:.2f} MiB", growth < GOAL_MEMORY))

    w("## Goals")
    w("")
    w("| goal | measured | |")
    w("|---|---|---|")
    for goal, measured, met in goals:
        w(f"| {goal} | {measured} | {verdict(met)} |")
    w("")
    notes = Path(__file__).resolve().parent / "notes.md"
    if notes.exists():
        w(notes.read_text().rstrip())
        w("")
    (docs / "BENCHMARKS.md").write_text("\n".join(out))

    # The console table.
    log("")
    log(f"{'payload':<24}{'ours':>10}{'CopyFileW':>11}{'ratio':>7}{'ours whole':>12}{'NSIS store':>12}{'NSIS zlib':>11}")
    for name, *_ in PAYLOADS:
        r, q = inproc[name], whole[name]
        log(f"{labels[name]:<24}{r['ours']:>8.1f}ms{r['copy']:>9.1f}ms{r['ours'] / r['copy']:>7.2f}"
            f"{q['ours']:>10.0f}ms{q['nsis-store']:>10.0f}ms{q['nsis-zlib']:>9.0f}ms")
    log("")
    for goal, measured, met in goals:
        log(f"{'met   ' if met else 'MISSED'} {goal}: {measured}")
    log(f"\nwrote {docs / 'BENCHMARKS.md'} and {png}")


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
    win64, win32 = Path(args.win64), Path(args.win32)
    payload_root = Path(args.payloads)
    figures = win64 / "bench-figures.json"
    if args.report_only:
        saved = json.loads(figures.read_text())
        report(args, *(saved[k] for k in ("inproc", "whole", "sizes", "memory")), payload_root, saved["elapsed"],
               saved["when"])
        return

    wine = Wine(win64 / "wineprefix")
    wine.start()
    try:
        shutil.rmtree(wine.drive_c / "bench", ignore_errors=True)
        inproc = bench_in_process(wine, win64, payload_root, args.quick)
        whole = bench_whole_process(wine, win64, payload_root, args.quick)
        memory = bench_memory(wine, win64, args.quick)
    finally:
        wine.stop()
    shutil.rmtree(wine.drive_c / "bench", ignore_errors=True)
    sizes = bench_size({"i686": win32, "x86_64": win64}, Path(args.repo) / "payload",
                       {"i686": win32 / "bench-maps", "x86_64": win64 / "bench-maps"}, win64 / "bench" / "nsis")
    elapsed = time.perf_counter() - started
    when = f"{datetime.datetime.utcnow():%Y-%m-%d %H:%M}"
    figures.write_text(json.dumps({"inproc": inproc, "whole": whole, "sizes": sizes, "memory": memory,
                                   "elapsed": elapsed, "when": when}))
    report(args, inproc, whole, sizes, memory, payload_root, elapsed, when)


if __name__ == "__main__":
    main()
