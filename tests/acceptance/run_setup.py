#!/usr/bin/env python3
"""The run command: the setup program's wizard under Wine, for a person to see.

    run_setup.py --exe setup.exe --probe uiprobe.exe --payload DIR --work DIR [--shots DIR] walk
        the default choices on a virtual display, a picture of each window,
        and a report of what went where
    run_setup.py ... show
        the wizard on the user's own display ($DISPLAY) for the user to press;
        then the report
"""

import os
import sys

sys.dont_write_bytecode = True  # the driver runs from the source tree
import command
from wizard import DEFAULT_FOLDER, LOCALES, shell_folders


def walk(ctx):
    """The default choices, with a picture of each window and a report."""
    s, wiz = ctx.session(), ctx.wizard()
    wiz.start()
    s.screenshot("01-welcome", wiz.title)
    wiz.install(shots=True)
    s.screenshot("05-success-shortcuts", wiz.title)
    wiz.shortcuts()
    s.screenshot("06-installed", wiz.title)
    wiz.finish()
    report(s, DEFAULT_FOLDER)


class UserDisplay:
    """The display the user looks at; it is not ours to close."""

    def __init__(self, name):
        self.name = name

    def close(self):
        pass


def show(ctx):
    """The wizard on the user's own display, for the user to press; then a report."""
    s = ctx.session(display=UserDisplay(os.environ["DISPLAY"]))
    wiz = ctx.wizard()
    s.start(wiz.exe, wiz.title)
    print(f"The wizard is open on {os.environ['DISPLAY']}; it installs into a Wine prefix "
          f"of its own: {s.prefix}", flush=True)
    s.program.wait()
    s.sync()
    folder = installed_folder(s)
    if folder:
        report(s, folder)
    else:
        print("Nothing was installed.")


def installed_folder(s):
    """The folder of the run, as the locale value names it."""
    for name in (s.reg_query(LOCALES) or {}):
        if name.lower().endswith("\\tarvo.exe"):
            return name[: -len("\\tarvo.exe")]
    return None


def report(s, folder):
    print(f"Installed into {folder} (on this machine {s.unix_path(folder)}):")
    for name in sorted(os.listdir(s.unix_path(folder))):
        print(f"  {name:12} {os.path.getsize(os.path.join(s.unix_path(folder), name)):>9} bytes")
    print(f"Registry, {LOCALES}:")
    for name, data in (s.reg_query(LOCALES) or {}).items():
        print(f"  {name} = {data}")
    places = shell_folders(s)
    print("Links:")
    for link in (places["desktop"] + r"\Tarvo.lnk", places["programs"] + r"\Morvik\Tarvo.lnk"):
        if os.path.isfile(s.unix_path(link)):
            print(f"  {link} -> {s.probe('link', link)[0]['path']}")
    print(f"Wine prefix: {s.prefix}")
    if s.shots:
        print(f"Pictures of each window: {s.shots}")


if __name__ == "__main__":
    sys.exit(command.main({"walk": walk, "show": show}, "The setup program's wizard under Wine"))
