"""What every benchmark shares: the payloads, how many runs of each kind, the
goals, and how a list of runs becomes a figure."""
import os
import statistics
import subprocess
from pathlib import Path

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

def runs_of(name, kind, quick):
    runs = RUNS[name][kind]
    return min(runs, QUICK_RUNS[kind]) if quick else runs
