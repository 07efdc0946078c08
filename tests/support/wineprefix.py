"""How a Wine prefix of this project is set up, shared by the acceptance
harness and the benchmark: the same settings, so that what one measures the
other has seen work.

It lives here, beside the tests' other support, rather than in either user's
folder: both import it by path, and neither reaches into the other.
"""
import os
import subprocess

# No Mono or Gecko installer dialogs, no menu entries on the Unix desktop, no
# debug output; a 64-bit prefix, which runs the 32-bit program too.
WINE_ENV = {
    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
    "WINEDEBUG": "-all",
    "WINEARCH": "win64",
}


def wine_env(prefix, display=None, **extra):
    """The environment of every Wine process in `prefix`; without a display
    none is inherited."""
    env = dict(os.environ)
    env.update(WINE_ENV)
    env["WINEPREFIX"] = str(prefix)
    env.update(extra)
    if display:
        env["DISPLAY"] = display
    else:
        env.pop("DISPLAY", None)
    return env


def create_prefix(env, x11_driver, loader=("wine",), server="wineserver"):
    """Makes the prefix of `env` and sets the X11 driver's values in it (there
    is no window manager on these X servers); returns once Wine has written
    everything down."""
    quiet = {"stdin": subprocess.DEVNULL, "stdout": subprocess.DEVNULL, "stderr": subprocess.DEVNULL}
    subprocess.run([*loader, "wineboot", "--init"], env=env, check=True, **quiet)
    for name, value in x11_driver.items():
        subprocess.run([*loader, "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", name, "/d", value, "/f"],
                       env=env, check=True, **quiet)
    subprocess.run([server, "-w"], env=env, check=True)
