"""Start-up to the first window, against a like NSIS installer."""
from figures import STARTUP_COLD_ROUNDS, STARTUP_ROUNDS, drop_caches, log, paired
from nsis import make_nsis_gui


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
