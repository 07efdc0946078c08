"""Memory of the headless program during a run."""
import shutil

from figures import MIB, log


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
