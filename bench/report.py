"""docs/BENCHMARKS.md from the figures of a run. The prose is report.md beside
this file; here the figures become its table rows and the goals' verdicts."""
import os
import platform
import re
import subprocess
import textwrap
from pathlib import Path

import mapsize
from figures import GOAL_BIG, GOAL_MEMORY, GOAL_SMALL, GOAL_STUB, MIB, PAYLOADS, log, payload_bytes, payload_files
from plot import plot

TEMPLATE = Path(__file__).resolve().parent / "report.md"
NOTES = Path(__file__).resolve().parent / "notes.md"

KIND_TEXT = {"warm": "warm cache", "cold": "cold cache", "flush": "warm, every file flushed"}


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


def read_template(path: Path):
    """The report's main text and its named pieces: a line "@@ name" starts a
    piece. A piece that is one line is used inside a line (its leading space
    is part of it); a longer one is a run of lines."""
    blocks = {"": []}
    name = ""
    for line in path.read_text().splitlines():
        if line.startswith("@@ "):
            name = line[3:].strip()
            blocks[name] = []
        else:
            blocks[name].append(line)
    return blocks


def render(lines, **values):
    """A line that is only "{name}" becomes the lines of values[name], none
    if that is empty; every other line is filled in with str.format. The
    lines put in are not read again, so braces in them are safe."""
    out = []
    for line in lines:
        whole = re.fullmatch(r"\{(\w+)\}", line)
        if whole and isinstance(values.get(whole[1]), list):
            out += values[whole[1]]
        else:
            out.append(line.format(**values))
    return out


def piece(blocks, name, **values):
    return "\n".join(render(blocks[name], **values))


def inproc_rows(inproc, labels, goals):
    rows = []
    for name, _ in PAYLOADS:
        for kind in ("warm", "cold", "flush"):
            r = inproc[name].get(kind)
            if r:
                b = r.get("buffered")
                rows.append(f"| {labels[name]} | {KIND_TEXT[kind]} | {r['ours']['n']} | {fig(r['ours'])} | "
                            f"{fig(r['theirs'])} | {fig(r['ratio'], 2)} | {fig(b['ours']) if b else '—'} | "
                            f"{fig(b['ratio'], 2) if b else '—'} |")
    for name, goal in (("big", GOAL_BIG), ("small", GOAL_SMALL)):
        if "warm" in inproc[name]:
            r = inproc[name]["warm"]["ratio"]
            goals.append((f"install time ≤ {goal:.2f} × CopyFileW, {labels[name]} (warm)", fig(r, 2) + " ×",
                          r["median"] <= goal))
    return rows


def whole_rows(whole, labels, goals):
    rows = []
    for name, _ in PAYLOADS:
        for kind in ("warm", "cold"):
            r = whole.get(name, {}).get(kind)
            if not r:
                continue
            rows.append(
                f"| {labels[name]} | {KIND_TEXT[kind]} | {r['ours']['n']} | {fig(r['ours'], 0)} | "
                f"{fig(r['nsis-nocrc']['theirs'], 0)} | {fig(r['ours-check'], 0)} | "
                f"{fig(r['ours-check-portable'], 0) if 'ours-check-portable' in r else '—'} | {fig(r['nsis-crc']['theirs'], 0)} | "
                f"{fig(r['nsis-zlib']['theirs'], 0)} | {fig(r['nsis-nocrc']['ratio'], 2)} | "
                f"{fig(r['nsis-crc']['ratio'], 2)} |")
            if kind == "warm":
                goals.append((f"faster than NSIS without a check, whole process, warm, {labels[name]}",
                              fig(r["nsis-nocrc"]["ratio"], 2) + " ×", r["nsis-nocrc"]["ratio"]["median"] < 1))
    return rows


def check_alone_rows(whole, labels, goals):
    rows = []
    # On 2.7 MB both checks are smaller than the swing of a process start:
    # their differences come out negative as often as not, and say nothing.
    for name in ("big",):
        for kind in ("warm", "cold"):
            c = whole.get(name, {}).get(kind, {}).get("check-alone")
            if not c:
                continue
            ratio = {e: (fig(c[f"ratio-{e}"], 2) if f"ratio-{e}" in c else "—") for e in ("sha-ext", "portable")}
            rows.append(f"| {labels[name]} | {KIND_TEXT[kind]} | {c['sha-ext']['n']} | {fig(c['sha-ext'], 0)} | "
                        f"{fig(c['portable'], 0)} | {fig(c['nsis-crc'], 0)} | {ratio['sha-ext']} | {ratio['portable']} |")
            if name == "big" and kind == "warm" and "ratio-sha-ext" in c:
                goals.append(("256 MB check ≤ 0.5 × NSIS's CRC (SHA extensions, warm)",
                              fig(c["ratio-sha-ext"], 2) + " ×", c["ratio-sha-ext"]["median"] <= 0.5))
    return rows


def check_in_process_rows(check):
    rows = []
    for what, engines in check.items():
        fast, slow = engines.get("sha-ext"), engines.get("portable")
        ratio = f"{slow['median'] / fast['median']:.1f}" if fast and slow else "—"
        rows.append(f"| {what} | {fig(fast) if fast else '—'} | {fig(slow) if slow else '—'} | {ratio} |")
    return rows


def startup_rows(startup, goals):
    rows = []
    for kind in ("warm", "cold"):
        r = startup.get(kind)
        if r:
            rows.append(f"| {KIND_TEXT[kind]} | {r['ours']['n']} | {fig(r['ours'], 0)} | {fig(r['theirs'], 0)} | "
                        f"{fig(r['ratio'], 2)} |")
            if kind == "warm":
                goals.append(("start-up to the first window ≤ 1.00 × NSIS like for like (warm)",
                              fig(r["ratio"], 2) + " ×", r["ratio"]["median"] <= 1.0))
    return rows


def size_rows(sizes):
    return [f"| {arch} | {s['exe']:,} | {s['payload']:,} | {s['stub']:,} | {s['nsis_like']:,} | "
            f"{s['stub'] / s['nsis_like']:.2f} | {s['nsis_stub']:,} |" for arch, s in sizes.items()]


def parts_section(blocks, sizes, goals):
    if "i686" not in sizes:
        return []
    s = sizes["i686"]
    goals.append((f"i686 stub ≤ {GOAL_STUB} × NSIS like for like", f"{s['stub']:,} B against "
                  f"{s['nsis_like']:,} B ({s['stub'] / s['nsis_like']:.2f} ×)",
                  s["stub"] <= GOAL_STUB * s["nsis_like"]))
    if not s["parts"]:
        return []
    return render(blocks["parts"], rows=[f"| {part} | {size:,} |" for part, size in s["parts"]], exe=s["exe"],
                  map=[mapsize.markdown(s["map"])])


def memory_rows(memory, labels, goals):
    rows = []
    for name in ("default", "big"):
        m = memory[name]
        rows.append(f"| {labels[name]} | {m['before'] / MIB:.2f} MiB | {m['peak'] / MIB:.2f} MiB | "
                    f"{(m['peak'] - m['before']) / MIB:.2f} MiB |")
    growth = (memory["big"]["peak"] - memory["big"]["before"]) - (memory["default"]["peak"] - memory["default"]["before"])
    goals.append(("private memory growth 2.7 MB → 256 MB < 4 MB", f"{growth / 1024:+,.0f} KiB", growth < GOAL_MEMORY))
    return rows


def report(args, figures, payload_root):
    inproc, whole, startup, sizes, memory = (figures[k] for k in ("inproc", "whole", "startup", "sizes", "memory"))
    sizes_of = {name: payload_bytes(payload_root / name) for name, _ in PAYLOADS}
    counts = {name: len(payload_files(payload_root / name)) for name, _ in PAYLOADS}
    labels = dict(PAYLOADS)
    docs = Path(args.docs)
    docs.mkdir(parents=True, exist_ok=True)
    png = plot(inproc, whole, sizes_of, docs, Path(args.win64))
    blocks = read_template(TEMPLATE)
    load = figures.get("load")
    noise = piece(blocks, "noise", load=piece(blocks, "load", start=load[0], end=load[1]) if load else "",
                  cold_note="" if figures["cold_allowed"] else piece(blocks, "cold_note"))
    missing = [labels[name] for name, _ in PAYLOADS if not inproc.get(name)]
    check = figures.get("check") or {}

    # The goals are gathered in the order of the sections that measure them.
    goals = []
    sections = {
        "inproc_rows": inproc_rows(inproc, labels, goals),
        "whole_rows": whole_rows(whole, labels, goals),
        "check_alone_rows": check_alone_rows(whole, labels, goals),
        "startup_rows": startup_rows(startup, goals),
        "size_rows": size_rows(sizes),
        "parts": parts_section(blocks, sizes, goals),
        "memory_rows": memory_rows(memory, labels, goals),
    }
    text = render(
        blocks[""], **sections,
        when=figures["when"], minutes=figures["elapsed"] / 60, quick=piece(blocks, "quick") if args.quick else "",
        machine=machine_line(), noise=[textwrap.fill(noise, width=100)],
        payload_rows=[f"| {labels[name]} (`{name}`) | {counts[name]:,} | {sizes_of[name]:,} |"
                      for name, _ in PAYLOADS],
        not_measured=render(blocks["not_measured"], missing=", ".join(missing)) if missing else [],
        dlls=", ".join(figures["dlls"]), png=png.name,
        check_in_process=render(blocks["check_in_process"], rows=check_in_process_rows(check)) if check else [],
        goal_rows=[f"| {goal} | {measured} | {verdict(met)} |" for goal, measured, met in goals],
        notes=[NOTES.read_text().rstrip(), ""] if NOTES.exists() else [])
    (docs / "BENCHMARKS.md").write_text("\n".join(text))
    log("")
    for goal, measured, met in goals:
        log(f"{'met   ' if met else 'MISSED'} {goal}: {measured}")
    log(f"\nwrote {docs / 'BENCHMARKS.md'} and {png}")
