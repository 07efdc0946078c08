"""The install-time plot: medians with their spread, drawn by gnuplot."""
import subprocess
from pathlib import Path

from figures import PAYLOADS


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
