"""The Wine driver: one prefix, one persistent server, and timed processes in it."""
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "tests" / "support"))
import wineprefix  # noqa: E402
from figures import log  # noqa: E402


def win_path(path: Path) -> str:
    return "Z:" + str(path.resolve()).replace("/", "\\")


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
        # Every process gets the display, silent ones too: the first process
        # that needs the desktop starts it with its own environment, and a
        # desktop started without a display shows no window to anyone after.
        self.env = wineprefix.wine_env(prefix, display, WINELOADER=self.loader[0])
        self.display = display
        self.drive_c = prefix / "drive_c"

    def start(self):
        if not (self.prefix / "system.reg").exists():
            log("creating the Wine prefix (once)")
            # Without a window manager Wine would wait for every hidden window.
            wineprefix.create_prefix(self.env, {"Managed": "N"}, self.loader, self.server)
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
        # Files, not pipes: the services the first process starts outlive it
        # and would hold a pipe open for ever.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            code = subprocess.run([*self.loader, *args], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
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
