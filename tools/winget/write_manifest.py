#!/usr/bin/env python3
"""Writes the winget manifest of a built setup.exe beside it, in the
multi-file form (version, installer, default locale):

    write_manifest.py --exe setup.exe --catalogue file.lst --codes exit_codes.inc
                      --url https://.../setup.exe --out <folder>

The exit codes come from the program's own table (core/exit_codes.inc), the
version from the catalogue's last line, the digest from the finished file
(signed, when the build signs). A test reads the manifest back against the
program's compiled table.
"""

import argparse
import hashlib
import os
import re

IDENTIFIER = "Morvik.Tarvo"
MANIFEST_VERSION = "1.6.0"
LOCALE = "en-US"
# The Apps & features entry as the program writes it (core/uninstall_entry.h);
# the release test compares them.
DISPLAY_NAME = "Morvik ORBANT - Tarvo"
PUBLISHER = "Morvik"
ENTRY_KEY = "Morvik.Tarvo"


def payload_version(catalogue):
    """The catalogue's last line, as the program reads it (code page 1252)."""
    with open(catalogue, "rb") as f:
        text = f.read().decode("cp1252")
    lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines:
        raise SystemExit(f"{catalogue}: empty catalogue")
    return lines[-1]


def exit_codes(table):
    """[(code, winget response)] of the table's lines that name a response."""
    pattern = re.compile(r'^SETUP_EXIT_CODE\(\s*(\w+),\s*(0x[0-9A-Fa-f]+|\d+),\s*"([^"]*)",')
    codes = []
    with open(table, encoding="utf-8") as f:
        for line in f:
            match = pattern.match(line)
            if match and match.group(3):
                codes.append((int(match.group(2), 0), match.group(3)))
    if not codes:
        raise SystemExit(f"{table}: no exit codes found")
    return codes


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def header(_kind):
    return f"# Written by the build of {IDENTIFIER}'s setup program.\n"


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--catalogue", required=True)
    parser.add_argument("--codes", required=True)
    parser.add_argument("--url", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    version = payload_version(args.catalogue)
    with open(args.exe, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest().upper()
    os.makedirs(args.out, exist_ok=True)
    common = f"PackageIdentifier: {IDENTIFIER}\nPackageVersion: {quoted(version)}\n"

    write(args.out, f"{IDENTIFIER}.yaml", header("version") + common +
          f"DefaultLocale: {LOCALE}\nManifestType: version\nManifestVersion: {MANIFEST_VERSION}\n")

    returns = "".join(f"  - InstallerReturnCode: {code}\n    ReturnResponse: {response}\n"
                      for code, response in exit_codes(args.codes))
    write(args.out, f"{IDENTIFIER}.installer.yaml", header("installer") + common +
          "InstallerType: exe\n"
          "Scope: machine\n"
          # The program asks for the highest rights the account has and does
          # not elevate a standard user itself: winget starts it with the
          # runas verb, which asks a standard user for an administrator.
          "ElevationRequirement: elevationRequired\n"
          # An upgrade is this setup run over the installed version: without
          # /DIR it goes into the folder the entry names.
          "UpgradeBehavior: install\n"
          "InstallModes:\n  - interactive\n  - silent\n  - silentWithProgress\n"
          # Nothing for the interactive mode: the wizard starts without switches
          # and takes the folder and the log as the other modes do.
          "InstallerSwitches:\n"
          "  Silent: /VERYSILENT /ACCEPTLICENCE /ALLUSERS\n"
          "  SilentWithProgress: /SILENT /ACCEPTLICENCE /ALLUSERS\n"
          "  InstallLocation: /DIR=\"<INSTALLPATH>\"\n"
          "  Log: /LOG=\"<LOGPATH>\"\n"
          "ExpectedReturnCodes:\n" + returns +
          # The entry every installation writes, so that winget finds the
          # package installed, offers its upgrades and removes it.
          "AppsAndFeaturesEntries:\n"
          f"  - DisplayName: {DISPLAY_NAME}\n"
          f"    DisplayVersion: {quoted(version)}\n"
          f"    Publisher: {PUBLISHER}\n"
          f"    ProductCode: {ENTRY_KEY}\n" +
          "Installers:\n"
          "  - Architecture: x86\n"
          f"    InstallerUrl: {args.url}\n"
          f"    InstallerSha256: {digest}\n"
          f"ManifestType: installer\nManifestVersion: {MANIFEST_VERSION}\n")

    write(args.out, f"{IDENTIFIER}.locale.{LOCALE}.yaml", header("locale") + common +
          f"PackageLocale: {LOCALE}\n"
          f"Publisher: {PUBLISHER}\n"
          f"PackageName: {DISPLAY_NAME}\n"
          "License: Proprietary (the licence agreement shown by the setup program)\n"
          "ShortDescription: Service software of the ORBANT alarm control panels, with its Danish language module.\n"
          f"ManifestType: defaultLocale\nManifestVersion: {MANIFEST_VERSION}\n")


if __name__ == "__main__":
    main()
