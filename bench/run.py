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
import textwrap
import time
from pathlib import Path

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, str(Path(__file__).resolve().parent))
import mapsize  # noqa: E402

# name, plot label. The ten thousand small files take a minute or more per run
# under Wine: measured warm and in one process only.
PAYLOADS = [
    ("default", "2.7 MB, 10 files"),
    ("big", "256 MB, 10 files"),
    ("small", "10,000 files of 4 KB"),
]
# Runs of each kind per payload: in process warm, cold and flushed; whole
# process warm and cold. 0 leaves a kind out. SETUP_BENCH_RUNS=short takes the
# short counts, for a machine too busy for the full ones.
RUNS = {
    "default": {"warm": 11, "cold": 5, "flush": 5, "whole": 8, "whole_cold": 3},
    "big": {"warm": 7, "cold": 3, "flush": 3, "whole": 5, "whole_cold": 3},
    "small": {"warm": 3, "cold": 0, "flush": 0, "whole": 0, "whole_cold": 0},
}
SHORT_RUNS = {
    "default": {"warm": 5, "cold": 2, "flush": 2, "whole": 2, "whole_cold": 1},
    "big": {"warm": 1, "cold": 1, "flush": 1, "whole": 1, "whole_cold": 0},
    "small": {"warm": 0, "cold": 0, "flush": 0, "whole": 0, "whole_cold": 0},
}
if os.environ.get("SETUP_BENCH_RUNS") == "short":
    RUNS = SHORT_RUNS
QUICK_RUNS = {"warm": 1, "cold": 1, "flush": 1, "whole": 1, "whole_cold": 1}
STARTUP_ROUNDS, STARTUP_COLD_ROUNDS = (4, 1) if os.environ.get("SETUP_BENCH_RUNS") == "short" else (12, 3)

GOAL_BIG = 1.10
GOAL_SMALL = 1.5
GOAL_MEMORY = 4 * 1024 * 1024
GOAL_STUB = 1.5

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


def drop_caches() -> bool:
    """Empties the page cache (needs root); False where that is not allowed."""
    subprocess.run(["sync"], check=True)
    try:
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def spread(values):
    """Median, lowest, highest and count of a list of figures."""
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "n": len(values)}


def paired(ours, theirs):
    """The figures of both sides and the ratio of each pair measured side by side."""
    return {"ours": spread(ours), "theirs": spread(theirs),
            "ratio": spread([a / b for a, b in zip(ours, theirs)])}


def wine_loader():
    # Debian's wine script always picks the 32-bit loader once wine32 is
    # installed, even on a kernel that runs no 32-bit programs; everything
    # measured here is 64-bit.
    loader = Path("/usr/lib/wine/wine64")
    return [str(loader)] if loader.exists() else ["wine"]


def wine_server():
    # Debian's wineserver script adds "-p0", which a later "-p" contradicts.
    server = Path("/usr/lib/wine/wineserver64")
    return str(server) if server.exists() else "wineserver"


class Wine:
    """One prefix, one persistent server: every timed process then pays its own
    start-up, as on a machine where Windows is already running, but not the
    server's."""

    def __init__(self, prefix: Path, display=None):
        self.prefix = prefix
        self.loader = wine_loader()
        self.server = wine_server()
        self.env = dict(os.environ, WINEPREFIX=str(prefix), WINEDEBUG="-all", WINEARCH="win64",
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d", WINELOADER=self.loader[0])
        # Every process gets the display, silent ones too: the first process
        # that needs the desktop starts it with its own environment, and a
        # desktop started without a display shows no window to anyone after.
        self.display = display
        if display:
            self.env["DISPLAY"] = display
        else:
            self.env.pop("DISPLAY", None)
        self.drive_c = prefix / "drive_c"

    def start(self):
        if not (self.prefix / "system.reg").exists():
            log("creating the Wine prefix (once)")
            subprocess.run([*self.loader, "wineboot", "--init"], env=self.env, check=True, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run([self.server, "--wait"], env=self.env, check=True)
            # Without a window manager Wine would wait for every hidden window.
            self.run(["reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"])
        # Fails harmlessly when a server of this prefix is running already.
        subprocess.run([self.server, "-p"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The first process after a server start sets up the session; keep it out of every figure.
        self.run(["cmd", "/c", "exit"])

    def stop(self):
        subprocess.run([self.server, "-k"], env=self.env)

    def run(self, args, check=False, display=False):
        if display and not self.display:
            raise RuntimeError("a window is to be measured, but there is no display")
        env = self.env
        # Files, not pipes: the services the first process starts outlive it
        # and would hold a pipe open for ever.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run([*self.loader, *args], env=env, stdin=subprocess.DEVNULL, stdout=out,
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


def runs_of(name, kind, quick):
    runs = RUNS[name][kind]
    return min(runs, QUICK_RUNS[kind]) if quick else runs


# --- 1. install speed against CopyFileW, in one process ------------------------

def parse_runs(stdout, warm):
    """Ours, CopyFileW's and the buffered reference's times (the last only in warm runs)."""
    times = {"ours": [], "copy": [], "buffered": []}
    for line in stdout.splitlines():
        fields = line.split("\t")
        if fields[0] == "run" and (int(fields[2]) > 0 or not warm):
            times[fields[3]].append(float(fields[4]))
    return times["ours"], times["copy"], times["buffered"]


def bench_in_process(wine, build, payload_root, quick, cold_allowed):
    results = {}
    exe = build / "bench" / "bench_install.exe"
    for name, _ in PAYLOADS:
        program = win_path(build / "bench" / f"bench_headless_{name}.exe")
        source = win_path(payload_root / name)
        work = f"C:\\bench\\inproc-{name}"
        results[name] = {}
        warm_first = name != "small"
        for kind in ("warm", "flush"):
            runs = runs_of(name, kind, quick)
            if not runs:
                continue
            log(f"in process, {kind}: {name}, {runs} runs of each")
            result = wine.run([str(exe), name, program, source, work, str(runs), "1" if warm_first else "0",
                               "1" if kind == "flush" else "0"], check=True)
            ours, copy, buffered = parse_runs(result.stdout, warm_first)
            results[name][kind] = paired(ours, copy)
            if buffered:
                results[name][kind]["buffered"] = paired(buffered, copy)
        runs = runs_of(name, "cold", quick)
        if runs and cold_allowed:
            log(f"in process, cold: {name}, {runs} runs of each, the page cache emptied before each")
            ours, copy = [], []
            for run in range(runs):
                drop_caches()
                result = wine.run([str(exe), name, program, source, work, "1", "0", "0",
                                   "ours" if run % 2 == 0 else "copy"], check=True)
                a, b, _ = parse_runs(result.stdout, False)
                ours += a
                copy += b
            results[name]["cold"] = paired(ours, copy)
        for kind, r in results[name].items():
            log(f"  {kind}: ours {r['ours']['median']:.1f} ms, CopyFileW {r['theirs']['median']:.1f} ms, "
                f"ratio {r['ratio']['median']:.2f} ({r['ratio']['min']:.2f}–{r['ratio']['max']:.2f})")
    return results


# --- 2. whole process against NSIS -----------------------------------------------

NSIS_SILENT = """Unicode true
Target {target}
{compress}
CRCCheck {crc}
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

# The setup program's like in NSIS: its icon, picture and licence, a licence,
# a folder and a progress page; the payload when one is given.
NSIS_GUI = """Unicode true
Target {target}
Name "Tarvo"
OutFile "{out}"
Icon "{content}/setup.ico"
LicenseData "{licence}"
InstallDir "C:\\bench\\nsis-gui"
RequestExecutionLevel user
Page license
Page directory
Page instfiles
Function .onInit
  InitPluginsDir
  File "/oname=$PLUGINSDIR\\welcome.jpg" "{content}/welcome.jpg"
FunctionEnd
Section
  SetOutPath "$INSTDIR"
  {files}
SectionEnd
"""


def makensis(script_text: str, out: Path, inputs):
    out.parent.mkdir(parents=True, exist_ok=True)
    stamp = out.with_suffix(".stamp")
    key = script_text + "".join(str(p.stat().st_mtime_ns) for p in inputs)
    if out.exists() and stamp.exists() and stamp.read_text() == key:
        return out
    script = out.with_suffix(".nsi")
    script.write_text(script_text)
    subprocess.run(["makensis", "-V1", str(script)], check=True)
    stamp.write_text(key)
    return out


def make_nsis(source: Path, out: Path, target: str, compress: bool, crc: bool = True):
    text = NSIS_SILENT.format(target=target, compress="" if compress else "SetCompress off",
                              crc="on" if crc else "off", out=out, source=source)
    return makensis(text, out, list(source.iterdir()))


def make_nsis_gui(content: Path, out: Path, target: str, payload=None):
    files = f'File /r "{payload}/*.*"' if payload else ""
    # The Unicode NSIS reads a licence as UTF-8 (with its mark) or UTF-16; the
    # program's is code page 1252.
    out.parent.mkdir(parents=True, exist_ok=True)
    licence = out.parent / "licence-utf8.txt"
    licence.write_bytes(b"\xef\xbb\xbf" + (content / "licence.txt").read_bytes().decode("cp1252").encode("utf-8"))
    text = NSIS_GUI.format(target=target, out=out, content=content, files=files, licence=licence)
    return makensis(text, out, list(content.iterdir()) + (list(payload.iterdir()) if payload else []))


def count_files(folder: Path) -> int:
    return sum(1 for p in folder.rglob("*") if p.is_file())


def bench_whole_process(wine, build, payload_root, quick, cold_allowed):
    nsis_dir = build / "bench" / "nsis"
    results = {}
    for name, _ in PAYLOADS:
        rounds = {"warm": runs_of(name, "whole", quick), "cold": runs_of(name, "whole_cold", quick)}
        if not cold_allowed:
            rounds["cold"] = 0
        if not any(rounds.values()):
            continue
        source = payload_root / name
        log(f"whole process: {name}: building the NSIS installers")
        crc = make_nsis(source, nsis_dir / f"{name}-store.exe", "amd64-unicode", compress=False)
        nocrc = make_nsis(source, nsis_dir / f"{name}-store-nocrc.exe", "amd64-unicode", compress=False, crc=False)
        zlib = make_nsis(source, nsis_dir / f"{name}-zlib.exe", "amd64-unicode", compress=True)
        headless = build / "bench" / f"bench_headless_{name}.exe"
        files = len(payload_files(source))
        contenders = [
            # ours leaves the catalogue out and renames two modules: one file fewer
            ("ours", lambda d: [str(headless), d], files - 1),
            ("ours-check", lambda d: [str(headless), d, "--check"], files - 1),
            ("ours-check-portable", lambda d: [str(headless), d, "--check-portable"], files - 1),
            ("nsis-nocrc", lambda d: [str(nocrc), "/S", f"/D={d}"], files),
            ("nsis-crc", lambda d: [str(crc), "/S", f"/D={d}"], files),
            ("nsis-zlib", lambda d: [str(zlib), "/S", f"/D={d}"], files),
        ]
        results[name] = {"sizes": {label: p.stat().st_size for label, p in
                                   (("ours", headless), ("nsis-nocrc", nocrc), ("nsis-crc", crc), ("nsis-zlib", zlib))}}
        for kind, count in rounds.items():
            if not count:
                continue
            times = {c[0]: [] for c in contenders}
            log(f"whole process, {kind}: {name}, {count} rounds, in rotating order")
            # Warm: round 0 fills the caches and is not counted.
            for round_ in range(0 if kind == "warm" else 1, count + 1):
                turn = round_ % len(contenders)
                order = contenders[turn:] + contenders[:turn]
                for label, command, expected in order:
                    target = wine.drive_c / "bench" / f"whole-{label}"
                    shutil.rmtree(target, ignore_errors=True)
                    if kind == "cold":
                        drop_caches()
                    seconds, result = wine.timed(command(f"C:\\bench\\whole-{label}"))
                    found = count_files(target)
                    if result.returncode != 0 or found != expected:
                        raise RuntimeError(f"{label} on {name}: exit {result.returncode}, {found} of {expected} "
                                           f"files\n{result.stdout}{result.stderr}")
                    if round_ > 0:
                        times[label].append(seconds * 1000)
                    shutil.rmtree(target, ignore_errors=True)
            # Each NSIS side against ours with the same kind of check: none
            # against none, NSIS's CRC of its file against our payload digests.
            results[name][kind] = {"ours": spread(times["ours"]), "ours-check": spread(times["ours-check"]),
                                   "nsis-nocrc": paired(times["ours"], times["nsis-nocrc"])}
            for label in ("nsis-crc", "nsis-zlib"):
                results[name][kind][label] = paired(times["ours-check"], times[label])
            results[name][kind]["ours-check-portable"] = spread(times["ours-check-portable"])
            # The check alone, round by round: each program with its check less
            # the same program without one in the same round.
            alone = {
                "sha-ext": [a - b for a, b in zip(times["ours-check"], times["ours"])],
                "portable": [a - b for a, b in zip(times["ours-check-portable"], times["ours"])],
                "nsis-crc": [a - b for a, b in zip(times["nsis-crc"], times["nsis-nocrc"])],
            }
            results[name][kind]["check-alone"] = {k: spread(v) for k, v in alone.items()}
            if all(c > 0 for c in alone["nsis-crc"]):
                for engine in ("sha-ext", "portable"):
                    results[name][kind]["check-alone"][f"ratio-{engine}"] = spread(
                        [a / b for a, b in zip(alone[engine], alone["nsis-crc"])])
            r = results[name][kind]
            log("  " + f"ours {r['ours']['median']:.0f} ms, with its check {r['ours-check']['median']:.0f} ms; " + ", ".join(
                f"{label} {r[label]['theirs']['median']:.0f} ms (ratio {r[label]['ratio']['median']:.2f})"
                for label in ("nsis-nocrc", "nsis-crc", "nsis-zlib")))
    return results


# --- the check alone, in one process ----------------------------------------------

def bench_check(wine, build, quick):
    """bench_digest: SHA-256 with each engine in memory and the whole check of
    each headless program as the loader maps it; five runs of each."""
    programs = [build / "bench" / f"bench_headless_{name}.exe" for name in ("default", "big")]
    log("the payload check alone, each engine: bench_digest")
    result = wine.run([str(build / "bench" / "bench_digest.exe"), *map(win_path, programs)], check=True)
    figures = {}
    for line in result.stdout.splitlines():
        fields = line.split("\t")
        if fields[0] != "digest":
            continue
        what = fields[1].split("\\")[-1]
        figures.setdefault(what, {})[fields[2]] = spread([float(f) for f in fields[3:]])
    for what, engines in figures.items():
        log("  " + what + ": " + ", ".join(f"{e} {r['median']:.1f} ms" for e, r in engines.items()))
    return figures


# --- 3. start-up to the first window ------------------------------------------------

def bench_startup(wine, build, repo, quick, cold_allowed):
    content = repo / "content"
    setup = build / "setup" / "setup.exe"
    nsis = make_nsis_gui(content, build / "bench" / "nsis" / "gui-default.exe", "amd64-unicode", repo / "payload")
    probe = build / "bench" / "bench_startup.exe"
    contenders = [("ours", [str(setup)]), ("nsis", [str(nsis)])]
    results = {}
    for kind, count in (("warm", 2 if quick else STARTUP_ROUNDS), ("cold", 1 if quick else STARTUP_COLD_ROUNDS)):
        if kind == "cold" and not cold_allowed:
            continue
        log(f"start-up to the first window, {kind}: {count} rounds")
        times = {"ours": [], "nsis": []}
        for round_ in range(0 if kind == "warm" else 1, count + 1):
            for label, command in (contenders if round_ % 2 else contenders[::-1]):
                if kind == "cold":
                    drop_caches()
                result = wine.run([str(probe), *command], check=True, display=True)
                ms = float(next(l for l in result.stdout.splitlines() if l.startswith("startup")).split("\t")[1])
                if round_ > 0:
                    times[label].append(ms)
        results[kind] = paired(times["ours"], times["nsis"])
        r = results[kind]
        log(f"  ours {r['ours']['median']:.0f} ms, NSIS {r['theirs']['median']:.0f} ms, "
            f"ratio {r['ratio']['median']:.2f}")
    return results


# --- 4. executable size -------------------------------------------------------------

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


# --- 5. memory -------------------------------------------------------------------------

def bench_memory(wine, build, quick):
    results = {}
    for name in ("default", "big"):
        samples = []
        for _ in range(1 if quick else 2):
            target = wine.drive_c / "bench" / f"mem-{name}"
            shutil.rmtree(target, ignore_errors=True)
            result = wine.run([str(build / "bench" / f"bench_headless_{name}.exe"), f"C:\\bench\\mem-{name}",
                               "--memory"], check=True)
            shutil.rmtree(target, ignore_errors=True)
            for line in result.stdout.splitlines():
                if line.startswith("mem\t"):
                    samples.append(dict((k, int(v)) for k, v in (f.split("=") for f in line.split("\t")[1:])))
        worst = max(samples, key=lambda s: s["peak"] - s["before"])
        results[name] = worst
        log(f"memory {name}: private at start {worst['before'] / MIB:.2f} MiB, peak during the run "
            f"{worst['peak'] / MIB:.2f} MiB")
    return results


def same_dlls(win64):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "release"))
    import pe_file
    ours = set(pe_file.PeFile(str(win64 / "setup" / "setup.exe")).imports())
    headless = set(pe_file.PeFile(str(win64 / "bench" / "bench_headless_default.exe")).imports())
    if ours != headless:
        raise RuntimeError(f"the headless program imports {sorted(headless)}, setup.exe {sorted(ours)}: "
                           "the whole-process figures would not compare like with like")
    return sorted(ours)


# --- report ------------------------------------------------------------------------------

def kib(n):
    return f"{n / 1024:,.1f} KiB"


def verdict(met):
    return "met" if met else "**missed**"


def fig(s, digits=1):
    """A median with its spread: "12.3 (11.9–13.0)"."""
    return f"{s['median']:.{digits}f} ({s['min']:.{digits}f}–{s['max']:.{digits}f})"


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
    return (f"{cpu}, {os.cpu_count()} cores shared with other work, Linux {platform.release()}; "
            f"{tool_version(['wine', '--version'])}; {tool_version(['x86_64-w64-mingw32-g++-posix', '--version'])}; "
            f"makensis {tool_version(['makensis', '-VERSION'])}")


def plot(inproc, whole, sizes_of, docs: Path, work: Path):
    data = work / "bench-install-time.dat"
    with data.open("w") as f:
        f.write("# MB label | ours copy | ours-whole nsis-nocrc ours-check nsis-crc, each as median min max\n")
        for name, label in PAYLOADS:
            if name not in whole or "warm" not in whole[name]:
                continue
            r, w = inproc[name]["warm"], whole[name]["warm"]
            cells = [r["ours"], r["theirs"], w["ours"], w["nsis-nocrc"]["theirs"], w["ours-check"],
                     w["nsis-crc"]["theirs"]]
            f.write(f"{sizes_of[name] / 1e6:.3f} \"{label}\" "
                    + " ".join(f"{c['median']:.3f} {c['min']:.3f} {c['max']:.3f}" for c in cells) + "\n")
    png = docs / "bench-install-time.png"
    series = [("ours, installation run (in process)", 3, 7), ("CopyFileW of the same files (in process)", 6, 5),
              ("ours, whole process", 9, 9), ("NSIS, no CRC check, whole process", 12, 11),
              ("ours with its payload check, whole process", 15, 8), ("NSIS, CRC check, whole process", 18, 13)]
    lines = ", \\\n     ".join(
        f'"{data}" using 1:{col}:{col + 1}:{col + 2}{":xtic(2)" if i == 0 else ""} with yerrorlines lw 2 pt {pt} '
        f'title "{title}"' for i, (title, col, pt) in enumerate(series))
    script = f"""set terminal pngcairo size 900,640 noenhanced font ",10"
set output "{png}"
set title "Install time against payload size, warm cache (median; bars: lowest to highest run; under Wine)"
unset xlabel
set ylabel "time (ms)"
set logscale xy
set key below
set grid
set xrange [1.5:500]
plot {lines}
"""
    gp = work / "bench-install-time.gp"
    gp.write_text(script)
    subprocess.run(["gnuplot", str(gp)], check=True)
    return png


KIND_TEXT = {"warm": "warm cache", "cold": "cold cache", "flush": "warm, every file flushed"}


def report(args, figures, payload_root):
    inproc, whole, startup, sizes, memory = (figures[k] for k in ("inproc", "whole", "startup", "sizes", "memory"))
    sizes_of = {name: payload_bytes(payload_root / name) for name, _ in PAYLOADS}
    counts = {name: len(payload_files(payload_root / name)) for name, _ in PAYLOADS}
    labels = dict(PAYLOADS)
    docs = Path(args.docs)
    docs.mkdir(parents=True, exist_ok=True)
    png = plot(inproc, whole, sizes_of, docs, Path(args.win64))
    cold_note = ("" if figures["cold_allowed"] else
                 " The page cache could not be emptied on this machine (no root): no cold figures.")

    out = []
    goals = []
    w = out.append
    w("# Benchmarks")
    w("")
    w("Install speed, start-up, executable size and memory of the setup program, measured side by side in")
    w("one run. Every figure is a median with the lowest and highest run in brackets; every ratio is the")
    w("median of the ratios of runs made next to each other, with their range. Everything again, build")
    w("included:")
    w("")
    w("    ./scripts/bench.sh")
    w("")
    w(f"Last run: {figures['when']} UTC, {figures['elapsed'] / 60:.1f} minutes of measuring"
      f"{' (quick mode: too few runs to trust)' if args.quick else ''}. Machine: {machine_line()}.")
    w("")
    load = figures.get("load")
    load_text = (f" The one-minute load average was {load[0]:.2f} when the measuring began and {load[1]:.2f}"
                 " when it ended." if load else "")
    w(textwrap.fill(
        "**Noise.** The machine has two cores, which builds and tests may share; single runs stray by tens of per "
        "cent on a busy machine." + load_text + " Read the ranges: a ratio whose range spans 1 is a tie. "
        "Everything Windows runs under Wine (64-bit: the shipped i686 program is measured for size, and its "
        "x86_64 twin, built from the same sources, is timed), onto ext4: the figures are Wine's, not "
        "Windows'." + cold_note, width=100))
    w("")
    w("Payloads (made by `bench/make_payloads.py`, deterministic, half compressible):")
    w("")
    w("| payload | files | bytes |")
    w("|---|---:|---:|")
    for name, _ in PAYLOADS:
        w(f"| {labels[name]} (`{name}`) | {counts[name]:,} | {sizes_of[name]:,} |")
    w("")
    missing = [labels[name] for name, _ in PAYLOADS if not inproc.get(name)]
    if missing:
        w(f"Not measured in this run (short counts, `SETUP_BENCH_RUNS=short`): {', '.join(missing)}.")
        w("")
    w("Each payload is packed by the product's packer (`setup_add_payload`, the same build step as")
    w("`setup.exe`'s, page alignment of the resources included) into `bench_headless_<payload>.exe`, a")
    w("program built like `setup.exe` that does what Next does without a window.")
    w("")

    w("## 1. Install speed against CopyFileW, in one process")
    w("")
    w("`bench_install.exe` times, alternating run by run in one process: loading the program that carries")
    w("the payload (as the system maps `setup.exe` when it starts), `PrepareTargetFolder` and `InstallInto`")
    w("(the code behind Next), unloading it; against `CreateDirectoryW` and `CopyFileW` of the same files")
    w("from a folder. Warm: one warm-up pair dropped. Cold: the page cache emptied before every run")
    w("(program, source files and Wine's own files alike). Flushed: both sides then open every file they")
    w("wrote and `FlushFileBuffers` it, inside the timer. Reference, warm runs only, third in each run:")
    w("the same files read out of the program's own file through one 1 MiB buffer with `ReadFile` and")
    w("written, which the product does not do (see the notes on why it writes from the mapping).")
    w("")
    w("| payload | cache | runs | ours (ms) | CopyFileW (ms) | ours / CopyFileW | reference: buffered ReadFile (ms) | buffered / CopyFileW |")
    w("|---|---|---:|---:|---:|---:|---:|---:|")
    for name, _ in PAYLOADS:
        for kind in ("warm", "cold", "flush"):
            r = inproc[name].get(kind)
            if r:
                b = r.get("buffered")
                w(f"| {labels[name]} | {KIND_TEXT[kind]} | {r['ours']['n']} | {fig(r['ours'])} | "
                  f"{fig(r['theirs'])} | {fig(r['ratio'], 2)} | {fig(b['ours']) if b else '—'} | "
                  f"{fig(b['ratio'], 2) if b else '—'} |")
    w("")
    for name, goal in (("big", GOAL_BIG), ("small", GOAL_SMALL)):
        if "warm" in inproc[name]:
            r = inproc[name]["warm"]["ratio"]
            goals.append((f"install time ≤ {goal:.2f} × CopyFileW, {labels[name]} (warm)", fig(r, 2) + " ×",
                          r["median"] <= goal))

    w("## 2. Whole process against NSIS")
    w("")
    w("Wall time of the whole process, Wine's start of it included, the six in rotating order. Ours:")
    w("`bench_headless_<payload>.exe <folder> [--check | --check-portable]`; it narrows the DLL search and loads the system")
    w("DLLs ahead, starts COM and the common controls as `setup.exe` does, and imports the same DLLs")
    w(f"({', '.join(figures['dlls'])}; the benchmark refuses to run otherwise). With `--check` it first")
    w("checks every entry against its SHA-256 digest, as `setup.exe` does before its first window.")
    w("NSIS: Debian's `makensis`, `Target amd64-unicode`, `File /r` of the same folder, run as")
    w("`installer.exe /S /D=C:\\...`: stored (`SetCompress off`) without its CRC check (`CRCCheck off`),")
    w("stored with it (its default: it reads its whole file first), and compressed (zlib) with it.")
    w("Like for like: ours without a check against NSIS without one, and ours with its digest check")
    w("against NSIS with its CRC check. The digest check uses the processor's SHA extensions where it")
    w("has them (this one does); `--check-portable` makes it use the portable code, as on a processor")
    w("without them.")
    w("")
    w("| payload | cache | rounds | ours, no check (ms) | NSIS, no check (ms) | ours, digests (ms) | ours, digests, portable (ms) | NSIS, CRC (ms) | NSIS zlib, CRC (ms) | no check: ours / NSIS | checked: ours / NSIS CRC |")
    w("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|")
    for name, _ in PAYLOADS:
        for kind in ("warm", "cold"):
            r = whole.get(name, {}).get(kind)
            if not r:
                continue
            w(f"| {labels[name]} | {KIND_TEXT[kind]} | {r['ours']['n']} | {fig(r['ours'], 0)} | "
              f"{fig(r['nsis-nocrc']['theirs'], 0)} | {fig(r['ours-check'], 0)} | "
              f"{fig(r['ours-check-portable'], 0) if 'ours-check-portable' in r else '—'} | {fig(r['nsis-crc']['theirs'], 0)} | "
              f"{fig(r['nsis-zlib']['theirs'], 0)} | {fig(r['nsis-nocrc']['ratio'], 2)} | "
              f"{fig(r['nsis-crc']['ratio'], 2)} |")
            if kind == "warm":
                goals.append((f"faster than NSIS without a check, whole process, warm, {labels[name]}",
                              fig(r["nsis-nocrc"]["ratio"], 2) + " ×", r["nsis-nocrc"]["ratio"]["median"] < 1))
    w("")
    w(f"![Install time against payload size]({png.name})")
    w("")

    w("## 2b. The payload check alone")
    w("")
    w("The check's own cost, round by round from the whole-process runs above: each program with its")
    w("check less the same program without one in the same round (NSIS: its CRC of its whole file; ours:")
    w("the SHA-256 of every entry, each engine). The ratio is taken round by round. Then in one process")
    w("(`bench_digest.exe`, five runs each): SHA-256 of a buffer in memory, and the whole check of the")
    w("headless program as the loader maps it, pages read from the file as the hash reaches them. On the")
    w("2.7 MB payload both checks are smaller than the swing of a process start, so only the in-process")
    w("figures are given for it.")
    w("")
    w("| payload | cache | rounds | ours, SHA extensions (ms) | ours, portable (ms) | NSIS CRC (ms) | SHA extensions / NSIS CRC | portable / NSIS CRC |")
    w("|---|---|---:|---:|---:|---:|---:|---:|")
    # On 2.7 MB both checks are smaller than the swing of a process start:
    # their differences come out negative as often as not, and say nothing.
    for name in ("big",):
        for kind in ("warm", "cold"):
            c = whole.get(name, {}).get(kind, {}).get("check-alone")
            if not c:
                continue
            ratio = {e: (fig(c[f"ratio-{e}"], 2) if f"ratio-{e}" in c else "—") for e in ("sha-ext", "portable")}
            w(f"| {labels[name]} | {KIND_TEXT[kind]} | {c['sha-ext']['n']} | {fig(c['sha-ext'], 0)} | "
              f"{fig(c['portable'], 0)} | {fig(c['nsis-crc'], 0)} | {ratio['sha-ext']} | {ratio['portable']} |")
            if name == "big" and kind == "warm" and "ratio-sha-ext" in c:
                goals.append(("256 MB check ≤ 0.5 × NSIS's CRC (SHA extensions, warm)",
                              fig(c["ratio-sha-ext"], 2) + " ×", c["ratio-sha-ext"]["median"] <= 0.5))
    w("")
    check = figures.get("check") or {}
    if check:
        w("| in one process | SHA extensions (ms) | portable (ms) | portable / SHA extensions |")
        w("|---|---:|---:|---:|")
        for what, engines in check.items():
            fast, slow = engines.get("sha-ext"), engines.get("portable")
            w(f"| {what} | {fig(fast) if fast else '—'} | {fig(slow) if slow else '—'} | "
              f"{slow['median'] / fast['median']:.1f} |" if fast and slow else
              f"| {what} | {fig(fast) if fast else '—'} | {fig(slow) if slow else '—'} | — |")
        w("")

    w("## 3. Start-up to the first window")
    w("")
    w("`bench_startup.exe` starts a program and polls every millisecond until a visible top-level window")
    w("of its process exists, then ends it. Ours: the x86_64 `setup.exe` with the product's payload. NSIS:")
    w("an installer of the same payload with the same icon, licence and picture (the picture unpacked to")
    w("its plug-in folder at start), licence, folder and progress pages, default zlib compression and CRC")
    w("check. Alternating; warm: one round dropped. Every Wine process of the run has the display (the")
    w("X server `scripts/bench.sh` starts), so both programs draw their windows for real.")
    w("")
    w("| cache | rounds | ours (ms) | NSIS (ms) | ours / NSIS |")
    w("|---|---:|---:|---:|---:|")
    for kind in ("warm", "cold"):
        r = startup.get(kind)
        if r:
            w(f"| {KIND_TEXT[kind]} | {r['ours']['n']} | {fig(r['ours'], 0)} | {fig(r['theirs'], 0)} | "
              f"{fig(r['ratio'], 2)} |")
            if kind == "warm":
                goals.append(("start-up to the first window ≤ 1.00 × NSIS like for like (warm)",
                              fig(r["ratio"], 2) + " ×", r["ratio"]["median"] <= 1.0))
    w("")

    w("## 4. Executable size")
    w("")
    w("Stub = `setup.exe` less the payload files it carries. NSIS like for like: an NSIS installer with")
    w("the same icon, picture and licence and the same pages, no payload (default compression), of the")
    w("same architecture; NSIS's bare stub for scale.")
    w("")
    w("| target | setup.exe | payload | stub | NSIS like for like | stub / NSIS | NSIS bare stub |")
    w("|---|---:|---:|---:|---:|---:|---:|")
    for arch, s in sizes.items():
        w(f"| {arch} | {s['exe']:,} | {s['payload']:,} | {s['stub']:,} | {s['nsis_like']:,} | "
          f"{s['stub'] / s['nsis_like']:.2f} | {s['nsis_stub']:,} |")
    w("")
    if "i686" in sizes:
        s = sizes["i686"]
        goals.append((f"i686 stub ≤ {GOAL_STUB} × NSIS like for like", f"{s['stub']:,} B against "
                      f"{s['nsis_like']:,} B ({s['stub'] / s['nsis_like']:.2f} ×)",
                      s["stub"] <= GOAL_STUB * s["nsis_like"]))
        if s["parts"]:
            w("### The i686 program by part (linker map)")
            w("")
            w("| part | bytes |")
            w("|---|---:|")
            for part, size in s["parts"]:
                w(f"| {part} | {size:,} |")
            w(f"| **all** | **{s['exe']:,}** |")
            w("")
            w("Runtime: the C and C++ runtime linked in (start-up, exceptions, heap), with the program's own")
            w("throw helpers and terminate handler (`setup/runtime.cpp`). Content: icon, picture, glyphs,")
            w("licence, manifest and version. The last row is the PE headers, the base relocations and the")
            w("padding that puts the resources on a page of their own in the file.")
            w("")
            w(mapsize.markdown(s["map"]))
            w("")

    w("## 5. Memory")
    w("")
    w("Private bytes of `bench_headless_<payload>.exe --memory`: at the start of `wmain` (the program")
    w("and its payload already mapped) and the highest value seen during the run (a thread samples every")
    w("millisecond, every progress step samples too). Wine leaves `PrivateUsage` empty; its")
    w("`PagefileUsage` (the same figure on Windows) is the process's resident anonymous memory.")
    w("")
    w("| payload | at start | peak during run | run's own growth |")
    w("|---|---:|---:|---:|")
    for name in ("default", "big"):
        m = memory[name]
        w(f"| {labels[name]} | {m['before'] / MIB:.2f} MiB | {m['peak'] / MIB:.2f} MiB | "
          f"{(m['peak'] - m['before']) / MIB:.2f} MiB |")
    growth = (memory["big"]["peak"] - memory["big"]["before"]) - (memory["default"]["peak"] - memory["default"]["before"])
    w("")
    goals.append(("private memory growth 2.7 MB → 256 MB < 4 MB", f"{growth / 1024:+,.0f} KiB", growth < GOAL_MEMORY))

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
