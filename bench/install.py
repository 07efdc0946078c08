"""Install speed: in one process against CopyFileW, the whole process against
NSIS, and the payload check alone."""
import shutil
import sys
from pathlib import Path

from figures import PAYLOADS, drop_caches, log, paired, payload_files, runs_of, spread
from nsis import make_nsis
from wine import win_path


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


# --- like with like: the headless program imports what setup.exe imports -------------

def same_dlls(win64):
    sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "release"))
    import pe_file
    ours = set(pe_file.PeFile(str(win64 / "setup" / "setup.exe")).imports())
    headless = set(pe_file.PeFile(str(win64 / "bench" / "bench_headless_default.exe")).imports())
    if ours != headless:
        raise RuntimeError(f"the headless program imports {sorted(headless)}, setup.exe {sorted(ours)}: "
                           "the whole-process figures would not compare like with like")
    return sorted(ours)
