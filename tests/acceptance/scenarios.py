#!/usr/bin/env python3
"""Acceptance scenarios: the setup program driven end to end as a person drives it.

    scenarios.py --exe setup.exe --probe uiprobe.exe --payload DIR --work DIR
                 [--shots DIR] [--env NAME=VALUE ...] SCENARIO...
    scenarios.py list

The wizard's layout and page object are in wizard.py, the Wine session in
harness.py, the command line in command.py; run_setup.py is the run command.
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # the driver runs from the source tree
import command
from command import SKIP
from harness import Failure, check, equal, find_control, holds, snapshot, wait_for
# The whole layout, so that every scenario names places as the wizard does.
from wizard import (EXIT, RUN_EXIT, unix_status)
from wizard import (BTN_DALEJ, BTN_KONIEC, BUTTON1, CHECK_DESKTOP, CHECK_STARTMENU, COPYING, CREATE_QUESTION,
                    DEFAULT_FOLDER, EDIT1, ERROR_BOX, FAILURE_LINES, FOLDER_DIALOG, G1, LIC_CANCEL, LIC_NEXT,
                    LICENCE, LOCALES, M1, RADIO_ACCEPT, RADIO_DECLINE, SC_NO, SC_YES, SHORTCUTS, SUCCESS,
                    WELCOME, Wizard, folder_name_field, press_button, scaled, shell_folders, window_with_text)


# ---- checks of what the program left behind -------------------------------

def check_installed(s, payload, folder, registered=True):
    """The folder holds exactly the payload's files, byte for byte, and after
    a whole run (registered) the uninstaller, a copy of the setup program."""
    path = s.unix_path(folder)
    check(os.path.isdir(path), f"the target folder {folder} does not exist")
    expected = list(payload.installed) + (["uninstall.exe"] if registered else [])
    equal(sorted(os.listdir(path)), sorted(expected), f"files in {folder}")
    for name, source in payload.installed.items():
        with open(os.path.join(path, name), "rb") as got, open(source, "rb") as want:
            check(got.read() == want.read(), f"{name} differs from the payload's file")
    if registered:
        with open(os.path.join(path, "uninstall.exe"), "rb") as f:
            head = f.read(2)
        check(head == b"MZ", "the uninstaller is no program")


def check_locale_value(s, folder):
    values = s.reg_query(LOCALES)
    check(values is not None, f"no key {LOCALES}")
    equal(values, {folder + "\\tarvo.exe": "DLL"}, f"values under {LOCALES}")


def check_links(s, folder, desktop, startmenu):
    places = shell_folders(s)
    expected = {
        places["desktop"] + r"\Tarvo.lnk": desktop,
        places["programs"] + r"\Morvik\Tarvo.lnk": startmenu,
    }
    for link, wanted in expected.items():
        exists = os.path.isfile(s.unix_path(link))
        equal(exists, wanted, f"{link} exists")
        if wanted:
            got = s.probe("link", link)[0]
            equal(got, {"path": folder + r"\Tarvo.exe", "arguments": " ", "workdir": folder},
                  f"what {link} points to")
    group = s.unix_path(places["programs"] + r"\Morvik")
    equal(os.path.isdir(group), startmenu, "the Morvik group folder exists")


def check_nothing_written(s, before, home_before):
    s.sync()
    after = snapshot(os.path.join(s.prefix, "drive_c"))
    added = sorted(set(after) - set(before))
    changed = sorted(p for p in set(after) & set(before)
                     if after[p] != before[p] and after[p] != "dir")
    equal(added, [], "files and folders added in the prefix")
    equal(changed, [], "files changed in the prefix")
    equal(snapshot(s.home), home_before, "files in the home folder")
    equal(s.reg_query(r"HKCU\SOFTWARE\Borland"), None, r"key HKCU\SOFTWARE\Borland")


def check_installation(s, payload, folder, desktop, startmenu):
    check_installed(s, payload, folder)
    check_locale_value(s, folder)
    check_links(s, folder, desktop=desktop, startmenu=startmenu)


def close_by_enter(s, wiz):
    """After a successful run: Enter presses OK and the program ends."""
    wait_for("OK in place of Annuller", lambda: wiz.state()["bottom"] == "OK", 10)
    s.key(wiz.title, "Return")
    equal(s.wait_exit(), 0, "exit code after Enter on OK")


# ---- the scenarios -----------------------------------------------------------

def default_path(ctx):
    """Next, accept, Næste, success, Yes with both links, OK."""
    s, wiz = ctx.session(), ctx.wizard()
    wiz.start()
    s.screenshot("01-welcome", wiz.title)
    equal(wiz.state(), {"next": True, "browse": True, "bottom": "Annuller"}, "state at start")
    equal(wiz.folder_text(), DEFAULT_FOLDER, "the folder field")
    wiz.install(shots=True)
    s.screenshot("05-success-shortcuts", wiz.title)
    wiz.shortcuts(desktop=True, startmenu=True)
    equal(wiz.state(), {"next": False, "browse": False, "bottom": "OK"}, "state after success")
    wiz.check_gauge_full()
    s.screenshot("06-installed", wiz.title)
    wiz.finish()
    check_installed(s, ctx.payload, DEFAULT_FOLDER)
    check_locale_value(s, DEFAULT_FOLDER)
    check_links(s, DEFAULT_FOLDER, desktop=True, startmenu=True)


def nothing_written(ctx):
    """Declining the licence, its Annuller, Esc and close box; then Cancel,
    Esc and the close box of the main window: nothing is written anywhere."""
    s, wiz = ctx.session(), ctx.wizard()
    s.wine("cmd", "/c", "exit")
    s.sync()
    before = snapshot(os.path.join(s.prefix, "drive_c"))
    home_before = snapshot(s.home)
    wiz.start()
    # "Acceptere ikke" stays chosen: Enter does nothing, Annuller declines.
    wiz.next()
    equal(wiz.control(RADIO_DECLINE, LICENCE)["checked"], 1, '"Acceptere ikke" chosen at start')
    equal(wiz.control(LIC_NEXT, LICENCE)["enabled"], False, '"Næste " enabled at start')
    s.key(LICENCE, "Return")
    holds("the licence dialog open after Enter while Næste is disabled", lambda: s.window(LICENCE))
    wiz.click(LIC_CANCEL, LICENCE)
    s.wait_gone(LICENCE)
    # Accepted, then left by Esc: the choice is kept for the next showing.
    wiz.next()
    wiz.accept_licence()
    s.key(LICENCE, "Escape")
    s.wait_gone(LICENCE)
    wiz.next()
    equal(wiz.control(RADIO_ACCEPT, LICENCE)["checked"], 1, '"Accepter " kept between showings')
    equal(wiz.control(LIC_NEXT, LICENCE)["enabled"], True, '"Næste " kept enabled')
    s.click_close_box(LICENCE)
    s.wait_gone(LICENCE)
    holds("the welcome text after the close box",
          lambda: wiz.message_lines() == WELCOME + [f"version {ctx.payload.version}"])
    equal(wiz.state(), {"next": True, "browse": True, "bottom": "Annuller"}, "state after declining")
    wiz.click(BTN_KONIEC)
    equal(s.wait_exit(), unix_status(EXIT["Cancelled"]), "exit code after Annuller")
    for how in ("Escape", "close box"):
        wiz.start()
        if how == "Escape":
            s.key(wiz.title, "Escape")
        else:
            s.click_close_box(wiz.title)
        equal(s.wait_exit(), unix_status(EXIT["Cancelled"]), f"exit code after {how}")
    check_nothing_written(s, before, home_before)


def browse_new_folder(ctx):
    """Browse to a folder that does not exist: No keeps the dialog, Yes creates it."""
    s, wiz = ctx.session(), ctx.wizard()
    folder = r"c:\Kunder\Morvik\Ny mappe"
    wiz.start()
    wiz.click(BUTTON1)
    dialog = s.wait_window(FOLDER_DIALOG)
    s.screenshot("07-folder-dialog", FOLDER_DIALOG)
    field = folder_name_field(s.controls(FOLDER_DIALOG))
    s.click_at(dialog["client"][0] + field["rect"][0] + 5, dialog["client"][1] + field["rect"][1] + 5)
    s.key(FOLDER_DIALOG, "End", "shift+Home", "BackSpace")
    s.type_text(FOLDER_DIALOG, folder)
    press_button(s, FOLDER_DIALOG, "OK")
    box = wait_for("the question to create the folder", lambda: window_with_text(s, CREATE_QUESTION), 10)
    s.screenshot("08-folder-create-question", box)
    press_button(s, box, "No")
    s.wait_gone(box)
    # The dialog puts the focus back in its name field: it stays open.
    wait_for("the folder name field focused again after No",
             lambda: s.window(FOLDER_DIALOG) and folder_name_field(s.controls(FOLDER_DIALOG))["focused"], 10)
    check(not os.path.exists(s.unix_path(folder)), "No to creating the folder created it")
    press_button(s, FOLDER_DIALOG, "OK")
    box = wait_for("the question, a second time", lambda: window_with_text(s, CREATE_QUESTION), 10)
    press_button(s, box, "Yes")
    s.wait_gone(FOLDER_DIALOG)
    check(os.path.isdir(s.unix_path(folder)), "the confirmed folder was not created at once")
    wait_for(f"folder field {folder!r}", lambda: wiz.folder_text() == folder, 5)
    wiz.install()
    wiz.shortcuts(answer="no")
    wiz.finish()
    check_installed(s, ctx.payload, folder)
    check_locale_value(s, folder)
    check_links(s, folder, desktop=False, startmenu=False)
    check(not os.path.exists(s.unix_path(DEFAULT_FOLDER)), "the default folder was created too")


def folder_error(ctx):
    """A target folder under a file: the error box; then a good folder works."""
    s, wiz = ctx.session(), ctx.wizard()
    blocker = s.unix_path(r"c:\Program Files\Morvik")
    with open(blocker, "wb") as f:
        f.write(b"a file where a folder would go")
    wiz.start()
    wiz.next()
    wiz.accept_licence()
    wiz.licence_next()
    s.wait_window(ERROR_BOX)
    s.screenshot("09-folder-error", ERROR_BOX)
    texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"]]
    expected = "Unable to create folder: " + DEFAULT_FOLDER + ". \rChose another one."
    check(expected in texts, f"error box text:\n  expected {expected!r}\n  shown    {texts!r}")
    s.key(ERROR_BOX, "Return")
    s.wait_gone(ERROR_BOX)
    equal(wiz.state(), {"next": True, "browse": True, "bottom": "Annuller"}, "state after the error")
    equal(wiz.message_lines(), WELCOME + [f"version {ctx.payload.version}"], "message area")
    good = r"c:\Godt"
    wiz.browse_to(good, expect_question=True)
    # The licence dialog keeps "Accepter ": Enter takes it.
    wiz.next()
    equal(wiz.control(RADIO_ACCEPT, LICENCE)["checked"], 1, '"Accepter " kept')
    s.key(LICENCE, "Return")
    s.wait_gone(LICENCE)
    wiz.wait_success()
    wiz.shortcuts(desktop=False, startmenu=True)
    wiz.finish()
    check_installed(s, ctx.payload, good)
    check_locale_value(s, good)
    check_links(s, good, desktop=False, startmenu=True)


def run_fails(ctx, blocked, code):
    """A file of the payload cannot be written: the failure lines, Exit closes."""
    s, wiz = ctx.session(), ctx.wizard()
    os.makedirs(os.path.join(s.unix_path(DEFAULT_FOLDER), blocked))
    wiz.start()
    wiz.next()
    wiz.accept_licence()
    wiz.licence_next()
    wiz.wait_message(COPYING + [FAILURE_LINES[code], "Setup failed."])
    check(s.window(SHORTCUTS) is None, "the shortcut dialog opened after a failure")
    equal(wiz.state(), {"next": False, "browse": False, "bottom": "Exit"}, "state after failure")
    s.screenshot(f"10-failed-{-code}", wiz.title)
    wiz.finish(RUN_EXIT[code])
    check_links(s, DEFAULT_FOLDER, desktop=False, startmenu=False)


def fail_copy(ctx):
    """The last file cannot be written: -333."""
    run_fails(ctx, "PD.def", -333)


def fail_rename(ctx):
    """The service application is a folder: extraction stops before "Sekvo.DK": -444."""
    run_fails(ctx, "Tarvo.exe", -444)


def second_install(ctx):
    """A second installation over the first replaces the application and the value;
    the second is made with the Enter key wherever a default button stands."""
    s, wiz = ctx.session(), ctx.wizard()
    wiz.start()
    wiz.install()
    wiz.shortcuts()
    wiz.finish()
    check_installed(s, ctx.payload, DEFAULT_FOLDER)
    folder = s.unix_path(DEFAULT_FOLDER)
    # What a first run of an older version would leave: an application of
    # its own, files of the generation before, and another value.
    with open(os.path.join(folder, "Tarvo.exe"), "wb") as f:
        f.write(b"MZ the application of an earlier version")
    for old in ("Kesto.dll", "Vimsel.dll", "Kesto.cnt", "Kesto.hlp"):
        with open(os.path.join(folder, old), "wb") as f:
            f.write(b"old")
    s.wine("reg", "add", LOCALES, "/v", DEFAULT_FOLDER + "\\tarvo.exe", "/d", "EXE", "/f")
    # This time by the keyboard where it can go: Enter is Next, "Næste ",
    # Yes and OK in turn.
    wiz.start()
    s.key(wiz.title, "Return")
    s.wait_window(LICENCE)
    wiz.accept_licence()
    s.key(LICENCE, "Return")
    s.wait_gone(LICENCE)
    wiz.wait_success()
    s.key(SHORTCUTS, "Return")
    s.wait_gone(SHORTCUTS)
    # Enter would press OK from anywhere; the focus itself must be there too.
    wait_for("the focus on OK after the shortcut dialog",
             lambda: [c["text"] for c in wiz.controls() if c["focused"]] == ["OK"], 10)
    close_by_enter(s, wiz)
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=True, startmenu=True)


def upgrade_disk_full(ctx):
    """An upgrade onto a disk too full for it is refused before anything is written."""
    s, wiz = ctx.session(), ctx.wizard()
    disk = os.path.join(s.work, "small-disk")
    # Room for one installation and a little more, not for a second copy of
    # the language module beside the first.
    pages = sum((os.path.getsize(p) + 4095) // 4096 for p in ctx.payload.installed.values())
    pages += (os.path.getsize(ctx.args.exe) + 4095) // 4096  # the uninstaller
    if not s.mount_tmpfs(disk, (pages + 64) * 4096):
        print("cannot mount a small disk here (needs root)")
        return SKIP
    s.map_drive("t", disk)
    folder = r"t:\ORBANT"
    wiz.start()
    wiz.browse_to(folder, expect_question=True)
    wiz.install()
    wiz.shortcuts(desktop=False, startmenu=False)
    wiz.finish()
    check_installed(s, ctx.payload, folder)
    wiz.start()
    wiz.browse_to(folder)
    wiz.next()
    wiz.accept_licence()
    wiz.licence_next()
    s.wait_window(ERROR_BOX)
    s.screenshot("11-disk-full", ERROR_BOX)
    texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"]]
    opening = "Not enough free space to install into " + folder + ". \rThe installation needs "
    closing = " is free.\rFree some space or choose another folder, then press \"N\u00e6ste\" again."
    check(any(t.startswith(opening) and t.endswith(closing) for t in texts), f"error box text: {texts!r}")
    s.key(ERROR_BOX, "Return")
    s.wait_gone(ERROR_BOX)
    equal(wiz.state(), {"next": True, "browse": True, "bottom": "Annuller"}, "state after the error")
    equal(wiz.message_lines(), WELCOME + [f"version {ctx.payload.version}"], "message area")
    wiz.finish(EXIT["Cancelled"])
    path = s.unix_path(folder)
    for name, source in ctx.payload.installed.items():
        check(os.path.isfile(os.path.join(path, name)), f"{name} of the first installation is gone")
        with open(os.path.join(path, name), "rb") as got, open(source, "rb") as want:
            check(got.read() == want.read(), f"{name} of the first installation was changed")
    equal(sorted(os.listdir(path)), sorted(list(ctx.payload.installed) + ["uninstall.exe"]),
          "files in the folder after the refusal")
    check_locale_value(s, folder)


CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")


def content_file(name):
    """A file of the program's own look and licence, as the build compiles it in."""
    return os.path.join(CONTENT, name)


def bitmap_bits(name):
    """What the program holds of a glyph's bitmap file: all but its file header."""
    with open(content_file(name), "rb") as f:
        return f.read()[14:]


def damaged_copy(image, source, at_fraction, flip):
    """image with the bytes of one packed file spoiled: the file's bytes stand
    in the program unchanged, so they are found by content."""
    with open(source, "rb") as f:
        content = f.read()
    return damaged_bytes(image, content, at_fraction, flip, source)


def damaged_bytes(image, content, at_fraction, flip, what="the bytes"):
    start = image.find(content)
    check(start >= 0 and image.find(content, start + 1) < 0,
          f"{what} does not appear exactly once in the program")
    at = start + int(len(content) * at_fraction)
    spoiled = bytearray(image)
    spoiled[at:at + len(flip)] = bytes(b ^ x for b, x in zip(image[at:at + len(flip)], flip))
    return bytes(spoiled)


def damaged_size(image, source, flip):
    """image with one bit pattern flipped in the size of a packed file's data
    entry in the resource directory (its place, size, code page 0 and a zero),
    found by the file's size: the entry then points past the end of the image."""
    return damaged_entry(image, os.path.getsize(source), flip, 1, source)


def resource_section(image):
    """Where the resource section lies in the file: (start, end)."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H", image, pe + 6)[0], struct.unpack_from("<H", image, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(sections):
        name, _, _, raw_size, raw_place = struct.unpack_from("<8sIIII", image, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            return raw_place, raw_place + raw_size
    raise Failure("the program has no resource section")


def damaged_entry(image, size, flip, field, what):
    """The data entry of the resource of that size with a bit pattern flipped
    in its place (field 0) or its size (field 1). Looked for in the resource
    section only: the same twelve bytes may stand in the code."""
    tail = struct.pack("<III", size, 0, 0)
    start, end = resource_section(image)
    at = image.find(tail, start, end)
    check(at >= start + 4 and image.find(tail, at + 1, end) < 0, f"the data entry of {what} is not found exactly once")
    spoiled = bytearray(image)
    at += 4 * (field - 1)
    struct.pack_into("<I", spoiled, at, struct.unpack_from("<I", image, at)[0] ^ flip)
    return bytes(spoiled)


def damaged_version_place(image, flip):
    """The version resource's data entry with its place flipped: the block is
    found by its header's last two words (a fixed part of 52 bytes, binary)
    and its key, its size is its first word."""
    header_and_key = struct.pack("<HH", 52, 0) + "VS_VERSION_INFO\0".encode("utf-16-le")
    at = image.find(header_and_key)
    check(at >= 2 and image.find(header_and_key, at + 1) < 0, "the version resource is not found exactly once")
    return damaged_entry(image, struct.unpack_from("<H", image, at - 2)[0], flip, 0, "the version resource")


def damaged_payload(ctx):
    """Copies of setup.exe with one packed file damaged refuse to start: one
    error box naming the entry, before any window; OK ends; nothing written."""
    s = ctx.session()
    with open(ctx.args.exe, "rb") as f:
        image = f.read()
    tarvo_exe = ctx.payload.installed["Tarvo.exe"]
    catalogue = os.path.join(ctx.payload.folder, "file.lst")
    cases = [
        # 16 bytes inverted in the middle of the service application.
        ("TARVO_EXE", lambda: damaged_copy(image, tarvo_exe, 0.5, b"\xff" * 16)),
        # One bit of the catalogue, which decides what is installed where.
        ("FILE_LST", lambda: damaged_copy(image, catalogue, 0.0, b"\x01")),
        # One bit of a size in the resource directory: the check would read
        # past the mapped image; it finds the entry damaged instead.
        ("TARVO_EXE", lambda: damaged_size(image, tarvo_exe, 0x10000000)),
        ("FILE_LST", lambda: damaged_size(image, catalogue, 0x00100000)),
        # The program's own resources: the licence and the picture 16 MB
        # larger than they are, or a few bytes of them and of a glyph changed,
        # and the place of the version resource, far outside the image.
        ("UI_LICENCE_TXT", lambda: damaged_size(image, content_file("licence.txt"), 0x01000000)),
        ("UI_WELCOME_JPG", lambda: damaged_size(image, content_file("welcome.jpg"), 0x01000000)),
        ("UI_LICENCE_TXT", lambda: damaged_copy(image, content_file("licence.txt"), 0.5, b"\x20")),
        ("UI_WELCOME_JPG", lambda: damaged_copy(image, content_file("welcome.jpg"), 0.5, b"\xff" * 4)),
        ("UI_OK_BMP", lambda: damaged_bytes(image, bitmap_bits("ok.bmp"), 0.5, b"\xff" * 4, "ok.bmp")),
        ("VS_VERSION_INFO", lambda: damaged_version_place(image, 0x40000000)),
    ]
    s.wine("cmd", "/c", "exit")
    s.sync()
    before = snapshot(os.path.join(s.prefix, "drive_c"))
    home_before = snapshot(s.home)
    for number, (entry, spoiled) in enumerate(cases):
        folder = os.path.join(s.work, f"damaged-{number}-{entry}")
        os.makedirs(folder)
        exe = os.path.join(folder, "setup.exe")
        with open(exe, "wb") as f:
            f.write(spoiled())
        s.start(exe, ERROR_BOX)
        equal([w["title"] for w in s.windows()], [ERROR_BOX], f"windows shown with {entry} damaged")
        texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"] and c["text"]]
        expected = (f"The setup program is damaged: {entry} is not as it was packed.\n"
                    "Please download the setup program again.")
        check(any(t.replace("\r\n", "\n") == expected for t in texts),
              f"error box text:\n  expected {expected!r}\n  shown    {texts!r}")
        if number == 0:
            s.screenshot("12-damaged", ERROR_BOX)
        s.key(ERROR_BOX, "Return")
        equal(s.wait_exit(), unix_status(EXIT["DamagedSetup"]), f"exit code with {entry} damaged")
    check_nothing_written(s, before, home_before)


def dll_planting(ctx):
    """A whole installation from a Downloads folder that also holds DLLs of the
    names Windows loads by name, with Wine told to prefer those (as Windows
    does for every name that is no KnownDLL): none of them may be loaded."""
    s = ctx.session()
    downloads = s.unix_path(r"c:\Downloads")
    os.makedirs(downloads)
    names = sorted(n for n in os.listdir(ctx.args.planted) if n.lower().endswith(".dll"))
    check(names, f"no planted DLLs in {ctx.args.planted}")
    for name in names:
        shutil.copy(os.path.join(ctx.args.planted, name), downloads)
    exe = os.path.join(downloads, "setup.exe")
    shutil.copy(ctx.args.exe, exe)
    stems = ",".join(os.path.splitext(n)[0] for n in names)
    s.env["WINEDLLOVERRIDES"] = f"{s.env['WINEDLLOVERRIDES']};{stems}=n,b"
    wiz = Wizard(s, exe, ctx.payload)

    def loaded():
        return sorted(n[: -len(".loaded")] for n in os.listdir(downloads) if n.endswith(".loaded"))
    try:
        # Started as Explorer starts it: the Downloads folder is also the working folder.
        s.start(exe, wiz.title, cwd=downloads)
        wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
        # Browse changes the working folder for a while; the folder dialog
        # loads the shell's modules meanwhile.
        wiz.browse_to(r"c:\Downloads\Tarvo", expect_question=True)
        wiz.install()
        wiz.shortcuts(desktop=True, startmenu=True)
        wiz.finish()
    except Failure as failure:
        # A planted DLL that lacks what the system expects of it mostly ends
        # the program: the DLL is the finding, the failure only its result.
        check(not loaded(), f"planted DLLs were loaded: {loaded()} (and then: {failure})")
        raise
    equal(loaded(), [], "planted DLLs that were loaded")
    check_installed(s, ctx.payload, r"c:\Downloads\Tarvo")


def keyboard_only(ctx):
    """An installation made with the keyboard alone: Tab, the arrow keys, Space
    and Enter. The default frame stands on the button Enter presses."""
    s, wiz = ctx.session(), ctx.wizard()
    wiz.start()
    equal((wiz.framed(BTN_DALEJ), wiz.framed(BTN_KONIEC)), (True, False), "frames on Næste, Annuller at start")
    s.key(wiz.title, "Tab")
    equal((wiz.framed(BTN_DALEJ), wiz.framed(BTN_KONIEC)), (False, True), "frames after Tab to Annuller")
    s.key(wiz.title, "shift+Tab")
    equal((wiz.framed(BTN_DALEJ), wiz.framed(BTN_KONIEC)), (True, False), "frames after Shift+Tab back")
    s.key(wiz.title, "Return")
    s.wait_window(LICENCE)
    # The agreement has the focus; Tab reaches the chosen "Acceptere ikke",
    # the Left arrow chooses "Accepter ", Tab reaches "Næste ", Space presses it.
    s.key(LICENCE, "Tab", "Left")
    wait_for('"Accepter " chosen by the arrow key',
             lambda: wiz.control(RADIO_ACCEPT, LICENCE)["checked"] == 1, 5)
    equal(wiz.control(LIC_NEXT, LICENCE)["enabled"], True, '"Næste " enabled')
    s.key(LICENCE, "Tab", "space")
    s.wait_gone(LICENCE)
    wiz.wait_success()
    # Shift+Tab from "Yes" reaches "I startmenu"; Space clears it; the frame
    # stays on "Yes", which Enter presses from there.
    equal(wiz.framed(SC_YES, SHORTCUTS), True, '"Yes" framed when the dialog opens')
    s.key(SHORTCUTS, "shift+Tab", "space")
    wait_for('"I startmenu" cleared', lambda: not wiz.control(CHECK_STARTMENU, SHORTCUTS)["checked"], 5)
    equal(wiz.framed(SC_YES, SHORTCUTS), True, '"Yes" framed while a check box has the focus')
    s.key(SHORTCUTS, "Return")
    s.wait_gone(SHORTCUTS)
    close_by_enter(s, wiz)
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=True, startmenu=False)


def pictures_150(ctx):
    """Every window at 150 % (144 DPI), by the keyboard: the pictures beside
    the 100 % ones, with -150 in their names; the run installs as usual."""
    s = ctx.session(dpi=144)
    wiz = ctx.wizard()
    blocker = s.unix_path(r"c:\Program Files\Morvik")
    with open(blocker, "wb") as f:
        f.write(b"a file where a folder would go")
    wiz.start()
    s.screenshot("01-welcome-150", wiz.title)
    # "Gennemse..." is one Tab stop back from "Næste".
    s.key(wiz.title, "shift+Tab", "space")
    s.wait_window(FOLDER_DIALOG)
    s.screenshot("07-folder-dialog-150", FOLDER_DIALOG)
    s.key(FOLDER_DIALOG, "Escape")
    s.wait_gone(FOLDER_DIALOG)
    s.key(wiz.title, "Tab", "Return")
    s.wait_window(LICENCE)
    s.screenshot("02-licence-150", LICENCE)
    s.key(LICENCE, "Tab", "Left")
    wait_for('"Accepter " chosen', lambda: wiz.control(RADIO_ACCEPT, LICENCE)["checked"] == 1, 5)
    s.screenshot("03-licence-accepted-150", LICENCE)
    s.key(LICENCE, "Return")
    s.wait_window(ERROR_BOX)
    s.screenshot("09-folder-error-150", ERROR_BOX)
    s.key(ERROR_BOX, "Return")
    s.wait_gone(ERROR_BOX)
    os.remove(blocker)
    s.key(wiz.title, "Return")
    s.wait_window(LICENCE)
    s.key(LICENCE, "Return")
    s.wait_gone(LICENCE)
    wiz.wait_success()
    s.screenshot("05-success-shortcuts-150", wiz.title)
    s.key(SHORTCUTS, "Return")
    s.wait_gone(SHORTCUTS)
    wait_for("OK in place of Annuller", lambda: wiz.state()["bottom"] == "OK", 10)
    wiz.check_gauge_full()
    s.screenshot("06-installed-150", wiz.title)
    close_by_enter(s, wiz)
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=True, startmenu=True)


# ---- without a person: the command lines of deployment tools ------------------

DEPLOY = r"c:\Deploy"
SETUP = DEPLOY + r"\setup.exe"
LOG = DEPLOY + r"\setup.log"
ACTIVE_SETUP = (r"HKLM\SOFTWARE\Microsoft\Active Setup\Installed Components"
                r"\{58707A32-AAE4-435D-A972-E174072932EC}")
# A folder whose name needs quoting, holds what a command line treats
# specially, and letters outside ASCII.
ODD_FOLDER = "c:\\Kunder\\\u00c6r\u00f8 100% & Co"
OWN_FOLDER = r"C:\Tarvo"
LOCALE_DATA_HEX = "DLL".encode("utf-16-le").hex() + "0000"   # REG_SZ with its terminating null


def deploy(s, exe=None, image=None):
    """setup.exe where an administrator puts it; image: other bytes than the build's."""
    folder = s.unix_path(DEPLOY)
    os.makedirs(folder, exist_ok=True)
    if image is None:
        shutil.copy(exe, os.path.join(folder, "setup.exe"))
    else:
        with open(os.path.join(folder, "setup.exe"), "wb") as f:
            f.write(image)


# What a removal's process writes after the time: the first part (the
# program as started) and its copy in the temporary folder share one log.
REMOVAL_TAG = re.compile(r"\[(first part|copy) (\d+)\] ")


def log_lines(s, tagged=False):
    """The log's lines without their times (each must have one), and
    without a removal's tags unless tagged."""
    with open(s.unix_path(LOG), "rb") as f:
        text = f.read().decode("utf-8")
    check(text.endswith("\r\n"), "the log's last line is not ended by CR LF")
    lines = text[:-2].split("\r\n")
    for line in lines:
        check(len(line) > 25 and line[4] == "-" and line[13] == ":" and line[23:25] == "  ",
              f"a log line without its time: {line!r}")
    lines = [line[25:] for line in lines]
    return lines if tagged else [REMOVAL_TAG.sub("", line, count=1) if REMOVAL_TAG.match(line) else line
                                 for line in lines]


def check_log(s, wanted, code):
    lines = log_lines(s)
    for part in wanted:
        check(any(part in line for line in lines), f"no log line with {part!r} in:\n  " + "\n  ".join(lines))
    equal(lines[-1], f"Exit code {code}", "the log's last line")


def values_of(s, key):
    """{name: (type, data as hex)} of a key, read byte for byte."""
    return {v["name"]: (v["type"], v["hex"]) for v in s.probe("values", key) if "name" in v}


def check_value(s, folder):
    equal(values_of(s, LOCALES), {folder + "\\tarvo.exe": (1, LOCALE_DATA_HEX)}, f"values under {LOCALES}")


def check_common_links(s, folder, wanted):
    places = shell_folders(s)
    for link in (places["common_desktop"] + r"\Tarvo.lnk", places["common_programs"] + r"\Morvik\Tarvo.lnk"):
        equal(os.path.isfile(s.unix_path(link)), wanted, f"{link} exists")
        if wanted:
            equal(s.probe("link", link)[0], {"path": folder + r"\Tarvo.exe", "arguments": " ", "workdir": folder},
                  f"what {link} points to")


def quiet_run(ctx, arguments, expected, prepare=None):
    """setup.exe started with arguments as a deployment tool starts it; its
    whole exit code must be expected. Returns the session."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    if prepare:
        prepare(ctx, s)
    code = s.run(f'"{SETUP}" {arguments}')
    equal(code, EXIT[expected], f"exit code of {arguments}")
    check(s.windows() == [], f"windows left open: {s.windows()!r}")
    return s


def unattended_silent(ctx):
    """The default silent installation, logged: the wizard's files, value and links."""
    s = quiet_run(ctx, f'/SILENT /ACCEPTLICENCE /LOG="{LOG}"', "Success")
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=True, startmenu=True)
    check_log(s, [f'Setup started: "{SETUP}" /SILENT', f"Payload version {ctx.payload.version}",
                  "version 1.5.1.0", f"Target folder {DEFAULT_FOLDER}", "Room: the installation needs",
                  "Files in use: none", f"Written {DEFAULT_FOLDER}\\Tarvo.exe",
                  f"Written {DEFAULT_FOLDER}\\file.lst (the catalogue) and removed again",
                  f"Renamed {DEFAULT_FOLDER}\\tarvo.dk to {DEFAULT_FOLDER}\\tarvo.dll",
                  f"Registry value written: {LOCALES}, value {DEFAULT_FOLDER}\\tarvo.exe = DLL",
                  "Link made: Tarvo.lnk on the desktop", "Link made: Tarvo.lnk on the Start menu"], 0)


def unattended_verysilent_dir(ctx):
    """-verysilent into a folder with spaces, %, & and letters outside ASCII."""
    s = quiet_run(ctx, f'-verysilent -AcceptLicence /DIR="{ODD_FOLDER}" /LOG="{LOG}"', "Success")
    check_installed(s, ctx.payload, ODD_FOLDER)
    check_value(s, ODD_FOLDER)
    check_links(s, ODD_FOLDER, desktop=True, startmenu=True)
    check_log(s, [f"Target folder {ODD_FOLDER}"], 0)


def unattended_shortcuts_none(ctx):
    """No links; and a log that cannot be written (its folder would lie under
    a file) changes nothing."""
    s = quiet_run(ctx, f'/VERYSILENT /ACCEPTLICENCE /SHORTCUTS=none /LOG="{SETUP}\\logs\\setup.log"', "Success")
    check(os.path.isfile(s.unix_path(SETUP)), "the file in the log's way was changed")
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=False, startmenu=False)


def unattended_allusers(ctx):
    """/ALLUSERS: common links, the Active Setup key, and its command writing
    the value again, byte for byte, for a user whose value was deleted."""
    s = quiet_run(ctx, f'/VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{ODD_FOLDER}" /LOG="{LOG}"', "Success")
    check_installed(s, ctx.payload, ODD_FOLDER)
    check_common_links(s, ODD_FOLDER, True)
    check_links(s, ODD_FOLDER, desktop=False, startmenu=False)
    check_value(s, ODD_FOLDER)
    written = values_of(s, LOCALES)
    key = values_of(s, ACTIVE_SETUP)
    stub = key.pop("StubPath", None)
    equal(key, {"": (1, "Morvik ORBANT - Tarvo".encode("utf-16-le").hex() + "0000"),
                "Version": (1, "1,5,1".encode("utf-16-le").hex() + "0000")}, f"values of {ACTIVE_SETUP}")
    check(stub and stub[0] == 1, f"StubPath missing or not REG_SZ: {stub!r}")
    check_log(s, ["/ALLUSERS: running as an elevated administrator", "Active Setup key written",
                  "Link made: Tarvo.lnk on the common desktop"], 0)
    # A user who logs on later: the value is not there until Active Setup
    # runs the command, as Windows does, without a shell between.
    s.wine("reg", "delete", LOCALES, "/f")
    equal(s.reg_query(LOCALES), None, "the value after deleting it")
    result = s.probe("stub", ACTIVE_SETUP)
    check(result and result[-1].get("exit") == 0, f"the stub command: {result!r}")
    equal(values_of(s, LOCALES), written, "the value the stub command wrote, byte for byte")


def unattended_nothing_written(ctx):
    """The refusals that write nothing: missing licence, a bad switch, a bad
    folder, a switch twice, a machine-wide run without elevation, one run
    each."""
    rows = [
        ("/VERYSILENT", "LicenceNotAccepted"),
        ("/SILENT /ACCEPTLICENCE /QUIET", "BadCommandLine"),
        ("/SILENT /ACCEPTLICENCE /DIR=c:\\a /DIR=c:\\b", "BadCommandLine"),
        ("/VERYSILENT /ACCEPTLICENCE /SHORTCUTS=desk", "BadCommandLine"),
        ('/VERYSILENT /ACCEPTLICENCE /DIR="c:\\Kunder\\nul"', "BadFolder"),
        ("/VERYSILENT /ACCEPTLICENCE /DIR=Kunder", "BadFolder"),
        # A forward slash is a separator to Windows: the climb and the device
        # are refused as in their backslash forms.
        ('/VERYSILENT /ACCEPTLICENCE /DIR="C:\\Program Files/../Windows/climb"', "BadFolder"),
        ('/VERYSILENT /ACCEPTLICENCE /DIR="c:\\x/NUL"', "BadFolder"),
    ]
    # A machine-wide run started without elevation, as a standard user starts it.
    limited_rows = [("/SILENT /ACCEPTLICENCE /ALLUSERS", "NotElevated")]
    s = ctx.session()
    deploy(s, ctx.args.exe)
    s.wine("cmd", "/c", "exit")
    s.sync()
    before = snapshot(os.path.join(s.prefix, "drive_c"))
    home_before = snapshot(s.home)
    for (arguments, expected), limited in [(row, False) for row in rows] + [(row, True) for row in limited_rows]:
        equal(s.run(f'"{SETUP}" {arguments} /LOG="{LOG}"', limited=limited), EXIT[expected],
              f"exit code of {arguments}")
        lines = log_lines(s)
        equal(lines[-1], f"Exit code {EXIT[expected]}", f"the log's last line after {arguments}")
        os.remove(s.unix_path(LOG))
    check_nothing_written(s, before, home_before)


def unattended_damaged(ctx):
    """Damaged copies in both modes: 1392, no window left, nothing installed,
    the log names what is damaged, among it the program's own resources."""
    with open(ctx.args.exe, "rb") as f:
        image = f.read()
    rows = [
        ("/VERYSILENT", "TARVO_EXE", damaged_copy(image, ctx.payload.installed["Tarvo.exe"], 0.5, b"\xff" * 16)),
        ("/VERYSILENT", "VS_VERSION_INFO", damaged_version_place(image, 0x40000000)),
        ("/SILENT", "VS_VERSION_INFO", damaged_version_place(image, 0x40000000)),
        ("/VERYSILENT", "UI_LICENCE_TXT", damaged_size(image, content_file("licence.txt"), 0x01000000)),
        ("/SILENT", "UI_WELCOME_JPG", damaged_size(image, content_file("welcome.jpg"), 0x01000000)),
    ]
    s = ctx.session()
    for mode, entry, spoiled in rows:
        deploy(s, image=spoiled)
        code = s.run(f'"{SETUP}" {mode} /ACCEPTLICENCE /LOG="{LOG}"')
        equal(code, EXIT["DamagedSetup"], f"exit code of {mode} with {entry} damaged")
        check(s.windows() == [], f"windows left open: {s.windows()!r}")
        check_log(s, [f"The setup program is damaged: {entry} is not as it was packed."], 1392)
        check(not os.path.exists(s.unix_path(DEFAULT_FOLDER)), "the target folder was made")
        os.remove(s.unix_path(LOG))


def unattended_disk_full(ctx):
    """A drive too small: refused before any file is written."""
    mounted = []

    def prepare(ctx, s):
        disk = os.path.join(s.work, "small-disk")
        if s.mount_tmpfs(disk, 64 * 4096):
            s.map_drive("t", disk)
            mounted.append(disk)
    s = ctx.session()
    deploy(s, ctx.args.exe)
    prepare(ctx, s)
    if not mounted:
        print("cannot mount a small disk here (needs root)")
        return SKIP
    code = s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR=t:\\ORBANT /LOG="{LOG}"')
    equal(code, EXIT["DiskFull"], "exit code on a disk too small")
    # As in the wizard, the room is measured before anything is made.
    check(not os.path.exists(s.unix_path(r"t:\ORBANT")), "the refused run made the target folder")
    check_log(s, ["Not enough free space to install into t:\\ORBANT: the installation needs"], 112)


def unattended_file_in_use(ctx):
    """The service application held open: refused, the earlier installation untouched."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /SHORTCUTS=none'), 0, "exit code of the first installation")
    s.sync()
    folder = s.unix_path(DEFAULT_FOLDER)
    before = snapshot(folder)
    holder = subprocess.Popen(["wine", ctx.args.probe, "hold", DEFAULT_FOLDER + r"\Tarvo.exe"], env=s.env,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=s.log)
    try:
        check(b'"held":true' in holder.stdout.readline(), "the probe could not hold Tarvo.exe")
        code = s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /LOG="{LOG}"')
    finally:
        holder.stdin.close()
        holder.wait(30)
    equal(code, EXIT["FileInUse"], "exit code with Tarvo.exe held open")
    equal(snapshot(folder), before, "the earlier installation after the refusal")
    check_log(s, [f"The file {DEFAULT_FOLDER}\\Tarvo.exe is in use"], 32)


def unattended_registry_refused(ctx):
    """The user's hive refuses the key: every file in place, the registry's code."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    # A key kept in memory only cannot hold a lasting one; the probe that
    # holds a file meanwhile keeps the Wine server, and with it the key, alive.
    keeper = subprocess.Popen(["wine", ctx.args.probe, "hold", SETUP], env=s.env, stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, stderr=s.log)
    try:
        keeper.stdout.readline()
        check(s.probe("volatile", r"HKCU\SOFTWARE\Borland")[0]["status"] == 0, "no volatile key")
        code = s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /SHORTCUTS=none /LOG="{LOG}"')
    finally:
        keeper.stdin.close()
        keeper.wait(30)
    equal(code, EXIT["RegistryFailed"], "exit code when the registry refuses")
    check_installed(s, ctx.payload, DEFAULT_FOLDER, registered=False)
    check_log(s, ["Registry value refused", "Errors encountered during creating registry keys."], 1013)


def unattended_upgrade(ctx):
    """A second silent run over the first (and over files of the generation
    before): replaced, removed, the value rewritten, the log appended to."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /LOG="{LOG}"'), 0, "exit code of the first run")
    folder = s.unix_path(DEFAULT_FOLDER)
    with open(os.path.join(folder, "Tarvo.exe"), "wb") as f:
        f.write(b"MZ the application of an earlier version")
    for old in ("Kesto.dll", "Vimsel.dll"):
        with open(os.path.join(folder, old), "wb") as f:
            f.write(b"old")
    # What a run killed mid-copy leaves behind: its temporary file.
    with open(os.path.join(folder, "~pk1f2e-0.tmp"), "wb") as f:
        f.write(b"half a file")
    s.wine("reg", "add", LOCALES, "/v", DEFAULT_FOLDER + "\\tarvo.exe", "/d", "EXE", "/f")
    equal(s.run(f'"{SETUP}" /SILENT /ACCEPTLICENCE /LOG="{LOG}"'), 0, "exit code of the second run")
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=True, startmenu=True)
    lines = log_lines(s)
    equal(sum(line.startswith("Setup started") for line in lines), 2, "runs in the appended log")
    check_log(s, [f"Removed {DEFAULT_FOLDER}\\Kesto.dll", f"Removed {DEFAULT_FOLDER}\\Vimsel.dll",
                  f"Removed {DEFAULT_FOLDER}\\~pk1f2e-0.tmp"], 0)


def exit_codes(ctx):
    """The wizard's own codes, read whole: cancelled, a bad command line, the
    list of switches, and a failed run."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    wiz = Wizard(s, ctx.args.exe, ctx.payload)
    wiz.title = "setup"
    s.start(SETUP, wiz.title, command_line=f'"{SETUP}"')
    wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
    wiz.click(BTN_KONIEC)
    equal(s.wait_exit(), EXIT["Cancelled"], "exit code after Annuller")
    # A switch for deployment alone, given to the wizard: a box names it.
    s.start(SETUP, ERROR_BOX, command_line=f'"{SETUP}" /ALLUSERS')
    texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"] and c["text"]]
    check(any(t.startswith("/ALLUSERS needs /SILENT or /VERYSILENT") for t in texts), f"error box text: {texts!r}")
    s.key(ERROR_BOX, "Return")
    equal(s.wait_exit(), EXIT["BadCommandLine"], "exit code of a bad command line")
    s.start(SETUP, "setup", command_line=f'"{SETUP}" /?')
    texts = [c["text"] for c in s.controls("setup") if c["visible"] and c["text"]]
    check(any("/ACCEPTLICENCE" in t and "/VERYSILENT" in t for t in texts), f"the list of switches: {texts!r}")
    s.key("setup", "Return")
    equal(s.wait_exit(), 0, "exit code of /?")
    os.makedirs(os.path.join(s.unix_path(DEFAULT_FOLDER), "PD.def"))
    s.start(SETUP, wiz.title, command_line=f'"{SETUP}"')
    wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
    wiz.next()
    wiz.accept_licence()
    wiz.licence_next()
    wiz.wait_message(COPYING + [FAILURE_LINES[-333], "Setup failed."])
    wiz.click(BTN_KONIEC)
    equal(s.wait_exit(), EXIT["CopyFailed"], "exit code of a failed run")


def unattended_log_reasons(ctx):
    """What an administrator reads when a run fails: a log made in a folder a
    new PC lacks, its header, each file's line and the failing one with
    Windows' code and text; an unreachable share refused with its reason; a
    log that would land on the installation, a device or a folder refused
    before anything is opened; the help of an unattended run in its log."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    fresh_log = r"c:\ProgramData\Morvik\tarvo-setup.log"
    os.makedirs(os.path.join(s.unix_path(DEFAULT_FOLDER), "PD.def"))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /LOG="{fresh_log}"'), EXIT["CopyFailed"],
          "exit code when PD.def cannot be written")
    with open(s.unix_path(fresh_log), "rb") as f:
        lines = [line[25:] for line in f.read().decode("utf-8").split("\r\n") if line]
    joined = "\n  ".join(lines)
    for part in ["Setup started: ", "Windows ", "; account ", f"Payload version {ctx.payload.version}",
                 f"Written {DEFAULT_FOLDER}\\Tarvo.exe (new)", "Exit code 29"]:
        check(any(part in line for line in lines), f"no log line with {part!r} in:\n  {joined}")
    failed = [line for line in lines if line.startswith(f"Could not write {DEFAULT_FOLDER}\\PD.def: ")]
    check(len(failed) == 1 and re.search(r": .+ \(\d+\)$", failed[0]), f"the copy failure's line in:\n  {joined}")

    share = r"\\no-such-server.invalid\share\Tarvo"
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{share}" /LOG="{LOG}"'), EXIT["BadFolder"],
          "exit code for an unreachable share")
    refused = [line for line in log_lines(s) if line.startswith(f"Unable to create folder: {share}.")]
    check(len(refused) == 1 and re.search(r"\(\d+\)\.$", refused[0]), f"the share's line: {refused!r}")
    check(not any("Room:" in line for line in log_lines(s)), "an unreachable share was measured")
    os.remove(s.unix_path(LOG))

    payload_file = DEFAULT_FOLDER + r"\PA.def"
    with open(s.unix_path(payload_file), "rb") as f:
        written = f.read()
    for target in (payload_file, r"\\.\COM1", r"c:\Deploy", "setup.log"):
        equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /LOG="{target}"'), EXIT["BadCommandLine"],
              f"exit code of /LOG={target}")
    with open(s.unix_path(payload_file), "rb") as f:
        check(f.read() == written, "the log was written onto PA.def")

    # Nothing without a person may wait for one: the help goes to the log.
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /? /LOG="{LOG}"'), 0, "exit code of /? with /VERYSILENT")
    check_log(s, ["Help: /DIR=\"folder\"", "Help:  the target folder"], 0)
    equal(s.run(f'"{SETUP}" /SILENT /HELP=x'), EXIT["BadCommandLine"], "exit code of a bad /HELP= with /SILENT")


def wizard_command_line(ctx):
    """The wizard takes /DIR for its field and /LOG for its run, as winget
    passes them in its interactive mode; Esc still cancels. The /? box lines
    each switch up with its help after one tab."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    wiz = Wizard(s, ctx.args.exe, ctx.payload)
    wiz.title = "setup"
    s.start(SETUP, wiz.title, command_line=f'"{SETUP}" /DIR="c:\\Kunder\\Tarvo\\" /LOG="{LOG}"')
    wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
    equal(wiz.folder_text(), r"c:\Kunder\Tarvo", "the folder field after /DIR")
    s.key(wiz.title, "Escape")
    equal(s.wait_exit(), EXIT["Cancelled"], "exit code after Esc")
    check_log(s, ["Setup started: ", "Payload check: every packed file"], EXIT["Cancelled"])
    check(not os.path.exists(s.unix_path(r"c:\Kunder")), "the cancelled wizard made the folder")

    s.start(SETUP, "setup", command_line=f'"{SETUP}" /?')
    texts = [c["text"] for c in s.controls("setup") if c["visible"] and "/ACCEPTLICENCE" in c["text"]]
    check(len(texts) == 1, f"the list of switches: {texts!r}")
    lines = re.split(r"\r\n|\r|\n", texts[0])
    for name in ("/SILENT", "/VERYSILENT", "/ACCEPTLICENCE", '/DIR="folder"', "/SHORTCUTS=", "/ALLUSERS",
                 '/LOG="file"'):
        at = [i for i, line in enumerate(lines) if line.startswith(name)]
        check(at and at[0] + 1 < len(lines) and lines[at[0] + 1].startswith("\t"), f"{name} in {lines!r}")
    s.key("setup", "Return")
    equal(s.wait_exit(), 0, "exit code of /?")


UNINSTALL_KEY = r"SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\Morvik.Tarvo"


def text_of(value):
    """The text of a REG_SZ value as values_of gives it."""
    kind, data = value
    check(kind == 1, f"not REG_SZ: {value!r}")
    return bytes.fromhex(data).decode("utf-16-le").rstrip("\0")


def wait_removed(s, path, timeout=20.0):
    """The copy in the temporary folder removes the uninstaller once the
    first part has ended, a moment after the exit code is known."""
    deadline = time.monotonic() + timeout
    while os.path.exists(s.unix_path(path)) and time.monotonic() < deadline:
        time.sleep(0.2)
    check(not os.path.exists(s.unix_path(path)), f"{path} is still there")


def check_removed(s, folder, kept):
    """Nothing of the installation left in folder; what the user made stays."""
    wait_removed(s, folder + r"\uninstall.exe")
    left = sorted(os.listdir(s.unix_path(folder))) if os.path.isdir(s.unix_path(folder)) else []
    equal(left, sorted(kept), f"files left in {folder}")
    equal(values_of(s, LOCALES), {}, f"values under {LOCALES}")


def unattended_uninstall(ctx):
    """Apps & features: a machine-wide installation twice over an older
    version's entry leaves one entry with this version; its quiet command,
    started as Windows starts it, removes files, links, value, Active Setup
    key and entry, and keeps the file the user made."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    s.wine("reg", "add", "HKLM\\" + UNINSTALL_KEY, "/v", "DisplayVersion", "/d", "1.04.000", "/f")
    for run in (1, 2):
        equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /LOG="{LOG}"'), 0, f"exit code of run {run}")
    entry = values_of(s, "HKLM\\" + UNINSTALL_KEY)
    for name, want in (("DisplayVersion", ctx.payload.version), ("Publisher", "Morvik"),
                       ("InstallLocation", DEFAULT_FOLDER), ("DisplayName", "Morvik ORBANT - Tarvo")):
        equal(text_of(entry[name]), want, f"the entry's {name}")
    equal(values_of(s, "HKCU\\" + UNINSTALL_KEY), {}, "an entry under HKCU beside the machine's")
    check_log(s, ["Apps & features entry written: HKLM\\" + UNINSTALL_KEY], 0)
    os.remove(s.unix_path(LOG))
    with open(os.path.join(s.unix_path(DEFAULT_FOLDER), "kunde.cfg"), "wb") as f:
        f.write(b"the technician's own settings")

    quiet = text_of(entry["QuietUninstallString"])
    check(quiet.endswith("/UNINSTALL /VERYSILENT"), f"QuietUninstallString: {quiet!r}")
    equal(s.run(f'{quiet} /LOG="{LOG}"'), 0, "exit code of the quiet removal")
    check(s.windows() == [], f"windows left open: {s.windows()!r}")
    check_removed(s, DEFAULT_FOLDER, ["kunde.cfg"])
    check_common_links(s, DEFAULT_FOLDER, False)
    equal(values_of(s, ACTIVE_SETUP), {}, "the Active Setup key after the removal")
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), {}, "the entry after the removal")
    lines = log_lines(s)
    for part in ("Removal of the installation in", "Apps & features entry removed: HKLM\\", "Outcome: removed"):
        check(any(part in line for line in lines), f"no log line with {part!r} in:\n  " + "\n  ".join(lines))


def uninstall_standard_user(ctx):
    """A standard user's own installation: its entry under HKCU, removed by
    the same user; a held file first refuses the removal with 32 and keeps
    everything."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    folder = r"c:\Kunder\Tarvo"
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{folder}"', limited=True), 0, "exit code")
    entry = values_of(s, "HKCU\\" + UNINSTALL_KEY)
    equal(text_of(entry["InstallLocation"]), folder, "the HKCU entry's folder")
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), {}, "a machine entry for a standard user's installation")
    quiet = text_of(entry["QuietUninstallString"])

    before = snapshot(s.unix_path(folder))
    holder = subprocess.Popen(["wine", ctx.args.probe, "hold", folder + r"\Tarvo.exe"], env=s.env,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=s.log)
    try:
        check(b'"held":true' in holder.stdout.readline(), "the probe could not hold Tarvo.exe")
        equal(s.run(quiet, limited=True), EXIT["FileInUse"], "exit code with Tarvo.exe held open")
    finally:
        holder.stdin.close()
        holder.wait(30)
    equal(snapshot(s.unix_path(folder)), before, "the installation after the refused removal")
    check(values_of(s, "HKCU\\" + UNINSTALL_KEY) != {}, "the entry went with the refused removal")

    equal(s.run(quiet, limited=True), 0, "exit code of the removal")
    check_removed(s, folder, [])
    check(not os.path.exists(s.unix_path(folder)), "the empty folder stayed")
    equal(values_of(s, "HKCU\\" + UNINSTALL_KEY), {}, "the entry after the removal")


def uninstall_wizard(ctx):
    """UninstallString: the question in the wizard's language; No keeps
    everything (1602), Yes removes and says so. Meanwhile a second setup
    is refused with 1618 and writes nothing."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE'), 0, "exit code of the installation")
    entry = values_of(s, "HKCU\\" + UNINSTALL_KEY) or values_of(s, "HKLM\\" + UNINSTALL_KEY)
    command = text_of(entry["UninstallString"])
    before = snapshot(s.unix_path(DEFAULT_FOLDER))

    s.start(SETUP, "uninstall", command_line=command)
    texts = [c["text"] for c in s.controls("uninstall") if c["visible"] and c["text"]]
    check("Vil du fjerne TARVO fra denne computer?" in texts, f"the question: {texts!r}")
    # While one setup runs, a second ends at once and writes nothing.
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR=c:\\Second /LOG="{LOG}"'),
          EXIT["AnotherSetupRunning"], "exit code of a second setup")
    check(not os.path.exists(s.unix_path(r"c:\Second")), "the second setup wrote")
    check_log(s, ["Another setup is running"], EXIT["AnotherSetupRunning"])
    s.key("uninstall", "n")
    equal(s.wait_exit(), EXIT["Cancelled"], "exit code after No")
    equal(snapshot(s.unix_path(DEFAULT_FOLDER)), before, "the installation after No")

    s.start(SETUP, "uninstall", command_line=command)
    s.key("uninstall", "y")
    # The question goes, the removal runs, then the outcome comes in a box
    # of the same title.
    deadline = time.monotonic() + 30
    texts = []
    while time.monotonic() < deadline:
        try:
            texts = [c["text"] for c in s.controls("uninstall") if c["visible"] and c["text"]]
        except Failure:
            texts = []
        if "TARVO er fjernet." in texts:
            break
        time.sleep(0.3)
    check("TARVO er fjernet." in texts, f"the outcome: {texts!r}")
    s.key("uninstall", "Return")
    equal(s.wait_exit(), 0, "exit code after Yes")
    check_removed(s, DEFAULT_FOLDER, [])


def set_entry_version(s, version):
    """DisplayVersion of the machine's entry, as another setup would have
    left it; written in both registry views, of which the program reads its
    own (a 32-bit build's entry is in the 32-bit view)."""
    for view in ("/reg:32", "/reg:64"):
        s.wine("reg", "add", "HKLM\\" + UNINSTALL_KEY, "/v", "DisplayVersion", "/d", version, "/f", view)


def entry_value(s, name):
    return text_of(values_of(s, "HKLM\\" + UNINSTALL_KEY)[name])


def unattended_downgrade(ctx):
    """An older setup over a newer installation, as the Group Policy script
    starts it at every boot: 1638, and nothing written (files, entry, Active
    Setup key); a version with letters is not compared and the run goes on;
    /ALLOWDOWNGRADE installs this version."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    folder = r"C:\Kunder\Tarvo"
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{folder}"'), 0, "exit code of the first run")
    set_entry_version(s, "1.06.000")
    with open(os.path.join(s.unix_path(folder), "Tarvo.exe"), "wb") as f:
        f.write(b"MZ the application of a newer version")
    files = snapshot(s.unix_path(folder))
    active_setup = values_of(s, ACTIVE_SETUP)

    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /LOG="{LOG}"'), EXIT["NewerInstalled"],
          "exit code over a newer version")
    equal(snapshot(s.unix_path(folder)), files, "the newer installation's files")
    equal(entry_value(s, "DisplayVersion"), "1.06.000", "the entry's version")
    equal(values_of(s, ACTIVE_SETUP), active_setup, "the Active Setup key")
    check(not os.path.exists(s.unix_path(DEFAULT_FOLDER)), "the default folder was made")
    check_log(s, [f"Installed: version 1.06.000 in {folder} (HKLM\\{UNINSTALL_KEY})",
                  f"No /DIR: installing into the installed version's folder {folder}",
                  f"A newer version is installed: 1.06.000, this setup has {ctx.payload.version}; nothing was "
                  "installed (/ALLOWDOWNGRADE installs it)"], EXIT["NewerInstalled"])

    set_entry_version(s, "1.06b")
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /LOG="{LOG}"'), 0, "exit code over 1.06b")
    check_installed(s, ctx.payload, folder)
    check_log(s, [f"Versions not compared: 1.06b (installed) and {ctx.payload.version} (this setup) are not both "
                  "numbers separated by dots, at most four"], 0)

    set_entry_version(s, "1.06.000")
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /ALLOWDOWNGRADE /LOG="{LOG}"'), 0,
          "exit code with /ALLOWDOWNGRADE")
    check_installed(s, ctx.payload, folder)
    equal(entry_value(s, "DisplayVersion"), ctx.payload.version, "the entry's version after /ALLOWDOWNGRADE")
    check_log(s, [f"A newer version is installed: 1.06.000, this setup has {ctx.payload.version}; installing it "
                  "all the same"], 0)


def unattended_upgrade_in_place(ctx):
    """Upgrades as winget, Intune and the Group Policy script start them,
    without /DIR: into the folder the entry names, never a second copy in the
    default folder. The same folder spelled otherwise (another letter case,
    æ for Æ, a trailing backslash) is no move; another folder moves the
    installation: the earlier folder keeps only the person's file, and one
    entry names the new folder."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    folder = ODD_FOLDER
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{folder}"'), 0, "exit code of the first run")

    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /LOG="{LOG}"'), 0, "exit code without /DIR")
    check_installed(s, ctx.payload, folder)
    check(not os.path.exists(s.unix_path(DEFAULT_FOLDER)), "a second copy in the default folder")
    equal(entry_value(s, "InstallLocation"), folder, "the entry's folder")
    check_log(s, [f"No /DIR: installing into the installed version's folder {folder}"], 0)

    other_spelling = folder.lower() + "\\"
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{other_spelling}" /LOG="{LOG}"'), 0,
          "exit code of the same folder spelled otherwise")
    check_installed(s, ctx.payload, folder)
    equal(entry_value(s, "InstallLocation"), folder, "the entry's folder after another spelling")
    lines = log_lines(s)
    check(not any(line.startswith("Moving") for line in lines), "a move into the same folder:\n  " +
          "\n  ".join(lines))

    with open(os.path.join(s.unix_path(folder), "kunde.cfg"), "wb") as f:
        f.write(b"the technician's own settings")
    moved = r"C:\Tarvo Ny"
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{moved}" /LOG="{LOG}"'), 0,
          "exit code of a move")
    check_installed(s, ctx.payload, moved)
    equal(sorted(os.listdir(s.unix_path(folder))), ["kunde.cfg"], f"files left in {folder}")
    equal(entry_value(s, "InstallLocation"), moved, "the entry's folder after the move")
    equal(values_of(s, "HKCU\\" + UNINSTALL_KEY), {}, "an entry under HKCU beside the machine's")
    check_common_links(s, moved, True)
    check_log(s, [f"Moving the installation from {folder} to {moved}",
                  f"Removed {folder}\\Tarvo.exe", f"Removed {folder}\\uninstall.exe",
                  f"Moved: nothing of the installation is left in {folder}"], 0)

    # A folder inside the installed one: refused before anything is written.
    inside = moved + r"\Sub"
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{inside}" /LOG="{LOG}"'), EXIT["BadFolder"],
          "exit code of a folder inside the installed one")
    check(not os.path.exists(s.unix_path(inside)), "the folder inside was made")
    check_log(s, [f'"{inside}" and "{moved}", where version {ctx.payload.version} is installed, lie one inside '
                  "the other"], EXIT["BadFolder"])


def wizard_upgrade(ctx):
    """The wizard over an earlier installation: its folder field starts at the
    entry's folder; after the licence it asks before a downgrade (No: 1638)
    and before a move (No: the window stays ready); nothing written either way."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    folder = r"C:\Kunder\Tarvo"
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{folder}"'), 0, "exit code of the first run")
    set_entry_version(s, "1.06.000")
    files = snapshot(s.unix_path(folder))
    wiz = Wizard(s, ctx.args.exe, ctx.payload)
    wiz.title = "setup"

    def ask(command_line, title, text):
        s.start(SETUP, wiz.title, command_line=command_line)
        wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
        wiz.next()
        wiz.accept_licence()
        wiz.licence_next()
        s.wait_window(title)
        texts = [c["text"] for c in s.controls(title) if c["visible"] and c["text"]]
        check(text in texts, f"the question: {texts!r}")
        s.key(title, "n")
        s.wait_gone(title)

    ask(f'"{SETUP}"', "\u00c6ldre version",
        "En nyere version af Tarvo er installeret: version 1.06.000.\r\rVil du erstatte den med den \u00e6ldre "
        f"version {ctx.payload.version}?")
    equal(s.wait_exit(), EXIT["NewerInstalled"], "exit code after No to a downgrade")
    equal(snapshot(s.unix_path(folder)), files, "the installation after No")
    equal(entry_value(s, "DisplayVersion"), "1.06.000", "the entry's version after No")

    set_entry_version(s, "1.05.000")
    s.start(SETUP, wiz.title, command_line=f'"{SETUP}"')
    wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
    equal(wiz.folder_text(), folder, "the folder field from the entry")
    s.key(wiz.title, "Escape")
    equal(s.wait_exit(), EXIT["Cancelled"], "exit code after Esc")

    other = r"C:\Andet"
    ask(f'"{SETUP}" /DIR="{other}"', "Flyt installationen",
        f"Tarvo version 1.05.000 er installeret i {folder}.\r\rVil du flytte installationen til {other}?\r"
        f"Programmets filer fjernes fra {folder}; dine egne filer bliver.")
    wiz.wait_message(WELCOME + [f"version {ctx.payload.version}"])
    check(wiz.control(BTN_DALEJ)["enabled"], '"N\u00e6ste" disabled after No to a move')
    s.key(wiz.title, "Escape")
    equal(s.wait_exit(), EXIT["Cancelled"], "exit code after No to a move and Esc")
    check(not os.path.exists(s.unix_path(other)), "the folder of the declined move was made")
    equal(snapshot(s.unix_path(folder)), files, "the installation after No to a move")
    equal(entry_value(s, "InstallLocation"), folder, "the entry's folder after No to a move")


def elevated_product_folder(ctx):
    """A run for the whole PC into a folder outside Program Files makes it
    with Program Files' protection and says so; into an existing folder that
    everyone may change it warns and goes on; a standard user's own folder is
    made as its parent gives. Wine keeps no access lists: it makes one up
    from the Unix mode bits, so a folder of mode 777 reads as one that
    Everyone (S-1-1-0) may change, as a folder below C:\\ reads on Windows to
    Authenticated Users; the descriptor itself is checked by the engine's
    tests, where it reaches the call that makes the folder."""
    s = quiet_run(ctx, f'/VERYSILENT /ACCEPTLICENCE /DIR="{OWN_FOLDER}" /LOG="{LOG}"', "Success")
    check_installed(s, ctx.payload, OWN_FOLDER)
    check_log(s, [f"Target folder made: {OWN_FOLDER}",
                  f"Target folder protected as a folder in Program Files: {OWN_FOLDER}"], 0)
    lines = log_lines(s)
    check(not any(line.startswith("Warning:") for line in lines), "a warning for a folder the run made:\n  " +
          "\n  ".join(lines))

    open_folder = r"C:\Shared\Tarvo"
    os.makedirs(s.unix_path(open_folder))
    os.chmod(s.unix_path(open_folder), 0o777)
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{open_folder}" /LOG="{LOG}"'), 0, "exit code")
    check_installed(s, ctx.payload, open_folder)
    check_log(s, [f"Warning: {open_folder}: S-1-1-0 may change it; a standard user could change what an "
                  f"administrator starts from {open_folder}. The installation goes on into the folder chosen"], 0)

    own = r"C:\Kunder\Egen"
    os.remove(s.unix_path(LOG))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{own}" /LOG="{LOG}"', limited=True), 0,
          "exit code of a standard user's run")
    lines = log_lines(s)
    check(f"Target folder made: {own}" in lines, "the standard user's folder was not made")
    check(not any("protected" in line or line.startswith("Warning:") for line in lines),
          "a standard user's own folder protected or warned of:\n  " + "\n  ".join(lines))
def unattended_log_links(ctx):
    """What a standard user may have planted for an elevated run's log: a
    folder on its way made a link to another folder, a second name (hard
    link) of a file they want written; and names of the run's own: the
    uninstaller, and a file of the installation during its removal, run from
    the uninstaller. Each refused with 87 before anything is written; the
    installation and what the links point to unchanged."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    # Not the default folder: the removal must look at the folder it
    # removes, not at the one an installation would take.
    folder = r"c:\Kunder\Tarvo"
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{folder}"'), 0, "exit code of the installation")
    installed = snapshot(s.unix_path(folder))
    entries = (values_of(s, "HKLM\\" + UNINSTALL_KEY), values_of(s, "HKCU\\" + UNINSTALL_KEY))

    # Windows: a junction a standard user made in ProgramData, which users
    # may write; Wine reports a Unix link to a folder as a junction.
    elsewhere = r"c:\Elsewhere"
    os.makedirs(s.unix_path(elsewhere))
    os.makedirs(s.unix_path(r"c:\ProgramData"), exist_ok=True)
    os.symlink(s.unix_path(elsewhere), s.unix_path(r"c:\ProgramData\Morvik"))
    # A second name, in a folder the log may go to, of a file elsewhere.
    wanted = os.path.join(s.unix_path(elsewhere), "wanted.txt")
    with open(wanted, "wb") as f:
        f.write(b"the user's target")
    os.link(wanted, s.unix_path(DEPLOY + r"\linked.log"))

    uninstaller = folder + r"\uninstall.exe"
    second = r"c:\Second"
    for command, what in (
            (f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR={second} /LOG="c:\\ProgramData\\Morvik\\setup.log"',
             "a log through a linked folder"),
            (f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR={second} /LOG="{DEPLOY}\\linked.log"',
             "a log with a second name"),
            (f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{folder}" /LOG="{uninstaller}"',
             "a log onto the uninstaller"),
            (f'"{uninstaller}" /UNINSTALL /VERYSILENT /LOG="{folder}\\PA.def"',
             "a log onto a file the removal removes"),
            # No /DIR: the upgrade goes into the folder the entry names.
            (f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /LOG="{folder}\\PA.def"',
             "a log onto a file the upgrade replaces")):
        equal(s.run(command), EXIT["BadCommandLine"], f"exit code of {what}")
        check(not os.path.exists(s.unix_path(second)), f"{what}: the installation went on")
        equal(os.listdir(s.unix_path(elsewhere)), ["wanted.txt"], f"{what}: files in {elsewhere}")
        with open(wanted, "rb") as f:
            equal(f.read(), b"the user's target", f"{what}: the file the second name points to")
        equal(snapshot(s.unix_path(folder)), installed, f"{what}: the installation")
        equal((values_of(s, "HKLM\\" + UNINSTALL_KEY), values_of(s, "HKCU\\" + UNINSTALL_KEY)), entries,
              f"{what}: the Apps & features entry")


def unattended_lock_squatted(ctx):
    """A process of another account made the one-setup lock first and holds
    it, as any account may in Global\\: an elevated installation and its
    removal go on, each logging the lock's owner; a standard user's run still
    counts it as another setup (1618) and writes nothing."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    folder = r"c:\Kunder\Tarvo"
    holder = subprocess.Popen(["wine", ctx.args.probe, "mutex", "Global\\Morvik.Tarvo.Setup"], env=s.env,
                              stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=s.log)
    try:
        made = json.loads(holder.stdout.readline())
        check(made["held"] and made["owner"].startswith("S-1-5-21-"), f"the probe's lock: {made!r}")
        ignored = (f"The one-setup lock Global\\Morvik.Tarvo.Setup is owned by {made['owner']}, neither SYSTEM "
                   "nor the administrators, so no setup made it; going on")

        equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR=c:\\Second /LOG="{LOG}"', limited=True),
              EXIT["AnotherSetupRunning"], "exit code of a standard user's run")
        check(not os.path.exists(s.unix_path(r"c:\Second")), "the standard user's run wrote")
        check_log(s, ["Another setup is running"], EXIT["AnotherSetupRunning"])
        os.remove(s.unix_path(LOG))

        equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{folder}" /LOG="{LOG}"'), 0,
              "exit code of the elevated installation")
        check(ignored in log_lines(s), f"no line {ignored!r} in:\n  " + "\n  ".join(log_lines(s)))
        check_log(s, [f"Written {folder}\\Tarvo.exe (new)"], 0)
        os.remove(s.unix_path(LOG))

        entry = values_of(s, "HKCU\\" + UNINSTALL_KEY) or values_of(s, "HKLM\\" + UNINSTALL_KEY)
        equal(s.run(f'{text_of(entry["QuietUninstallString"])} /LOG="{LOG}"'), 0, "exit code of the removal")
        check(ignored in log_lines(s), f"no line {ignored!r} in:\n  " + "\n  ".join(log_lines(s)))
        check_removed(s, folder, [])
    finally:
        holder.stdin.close()
        holder.wait(30)
def temporary_folder(s):
    """The temporary folder the removal's copy goes to. Wine runs the
    elevated removal as the prefix's user, whose TEMP it is; Wine 8 has no
    GetTempPath2W, which on Windows gives SYSTEM C:\\Windows\\SystemTemp,
    and keeps no lists, so that a standard user is not kept out is not
    shown here."""
    result = s.wine("cmd", "/c", "echo %TEMP%")
    folder = result.stdout.decode("utf-8", "replace").strip().splitlines()[-1].strip()
    check(re.fullmatch(r"[A-Za-z]:\\.+", folder) is not None, f"the temporary folder: {folder!r}")
    return folder


def uninstall_planted_temp(ctx):
    """An elevated quiet removal with a thousand folders planted in the
    temporary folder under the names the removal once used
    (Morvik.Tarvo-<process id in hex>), each with a folder named
    uninstall.exe and a planted program in it: the removal ends with 0,
    its copy runs from a new folder of its own, and no planted folder is
    used or changed."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS'), 0, "exit code of the installation")
    entry = values_of(s, "HKLM\\" + UNINSTALL_KEY)
    quiet = text_of(entry["QuietUninstallString"])

    temp = temporary_folder(s)
    unix_temp = s.unix_path(temp)
    planted = set()
    for pid in range(1000):
        name = f"Morvik.Tarvo-{pid:X}"
        os.makedirs(os.path.join(unix_temp, name, "uninstall.exe"), exist_ok=True)
        with open(os.path.join(unix_temp, name, "planted.exe"), "wb") as f:
            f.write(b"MZ planted")
        planted.add(name)
    def planted_now():
        return {k: v for k, v in snapshot(unix_temp).items() if k.split(os.sep)[0] in planted}
    before = planted_now()
    others = set(os.listdir(unix_temp)) - planted

    equal(s.run(f'{quiet} /LOG="{LOG}"'), 0, "exit code of the removal")
    check_removed(s, DEFAULT_FOLDER, [])
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), {}, "the entry after the removal")
    equal(planted_now(), before, "the planted folders after the removal")
    made = sorted(n for n in set(os.listdir(unix_temp)) - planted - others if n.startswith("Morvik.Tarvo-"))
    equal(len(made), 1, f"new folders of the removal in {temp}: {made!r}")
    check(re.fullmatch(r"Morvik\.Tarvo-[0-9A-F]{32}", made[0]) is not None, f"the copy's folder name: {made[0]!r}")
    check_log(s, ["The removal goes on from a copy in the temporary folder"], 0)


def uninstall_through_link(ctx):
    """The removal never goes through a link nor from a share it cannot
    reach. The product's folder replaced by a link to where its files are
    (as a standard user who could rename it would do, to send an elevated
    removal into another folder): its own uninstaller and setup.exe
    /UNINSTALL /DIR= both end with 267 and Windows' code 4395 in the log,
    nothing removed, the entry kept. A share whose host is gone: 267, its
    reason logged. Back in place, the removal goes through with 0.
    Wine reports its Unix links to folders as reparse points; on Windows a
    junction or a symbolic link is refused the same way."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    folder = r"c:\Kunder\Tarvo"
    elsewhere = r"c:\Kunder\Elsewhere"
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{folder}"'), 0, "exit code of the installation")
    entry = values_of(s, "HKLM\\" + UNINSTALL_KEY) or values_of(s, "HKCU\\" + UNINSTALL_KEY)
    quiet = text_of(entry["QuietUninstallString"])
    os.rename(s.unix_path(folder), s.unix_path(elsewhere))
    os.symlink(s.unix_path(elsewhere), s.unix_path(folder))
    before = snapshot(s.unix_path(elsewhere))

    for what, command in (("its uninstaller", quiet),
                          ("setup.exe /UNINSTALL /DIR=", f'"{SETUP}" /UNINSTALL /VERYSILENT /DIR="{folder}"')):
        equal(s.run(f'{command} /LOG="{LOG}"'), EXIT["BadFolder"], f"exit code of {what} through the link")
        check_log(s, [f"Nothing was removed from {folder}: ", "(4395)"], EXIT["BadFolder"])
        os.remove(s.unix_path(LOG))
        equal(snapshot(s.unix_path(elsewhere)), before, f"the installation after {what}")
        check(entry == (values_of(s, "HKLM\\" + UNINSTALL_KEY) or values_of(s, "HKCU\\" + UNINSTALL_KEY)),
              f"the entry after {what}")
        check(os.path.islink(s.unix_path(folder)), f"the link after {what}")

    share = r"\\no-such-server.invalid\share\Tarvo"
    equal(s.run(f'"{SETUP}" /UNINSTALL /VERYSILENT /DIR="{share}" /LOG="{LOG}"'), EXIT["BadFolder"],
          "exit code for an unreachable share")
    refused = [line for line in log_lines(s) if line.startswith(f"Nothing was removed from {share}: ")]
    check(len(refused) == 1 and "cannot be reached" in refused[0] and re.search(r"\(\d+\)$", refused[0]),
          f"the share's line in: {log_lines(s)!r}")
    check(not any("Already gone" in line for line in log_lines(s)), "files of an unreachable share were told gone")
    os.remove(s.unix_path(LOG))

    os.unlink(s.unix_path(folder))
    os.rename(s.unix_path(elsewhere), s.unix_path(folder))
    equal(s.run(quiet), 0, "exit code of the removal in place")
    check_removed(s, folder, [])


def unchanged_but_the_log(s, before, what):
    """Nothing in the prefix's drive C: added, removed or changed since
    before, the log aside; and the log ends with the removal's own words."""
    s.sync()
    after = snapshot(os.path.join(s.prefix, "drive_c"))
    log = os.path.relpath(s.unix_path(LOG), os.path.join(s.prefix, "drive_c"))
    for seen in (before, after):
        seen.pop(log, None)
    equal(sorted(set(after) ^ set(before)), [], f"files and folders added or removed by {what}")
    equal(sorted(p for p in after if after[p] != before.get(p) and after[p] != "dir"), [],
          f"files changed by {what}")


def uninstall_from_download_folder(ctx):
    """setup.exe /UNINSTALL started from the folder a deployment tool keeps
    the package in, which holds files of the installation's names (PA.def,
    uninstall.exe) that are the person's. One entry: its folder goes, a
    read-only file of it too, and the download folder keeps every file. No
    entry: 1605, nothing changed. Two installations (for the whole PC in
    C:\\A, for the user in C:\\B) and no /DIR: 87 naming both, nothing
    changed; /DIR chooses one, and the other's entry stays. The uninstaller
    of the other, started as Windows starts it: its lines and its copy's in
    the log each under their own tag. Last, an installation into the
    default folder takes its empty Morvik folder with it."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    persons = {name: f"the person's own {name}".encode() for name in ("PA.def", "uninstall.exe")}
    for name, data in persons.items():
        with open(os.path.join(s.unix_path(DEPLOY), name), "wb") as f:
            f.write(data)

    def persons_files_stay(what):
        for name, data in persons.items():
            with open(os.path.join(s.unix_path(DEPLOY), name), "rb") as f:
                equal(f.read(), data, f"{DEPLOY}\\{name} after {what}")

    def removal(arguments, code, what):
        if os.path.exists(s.unix_path(LOG)):
            os.remove(s.unix_path(LOG))
        equal(s.run(f'"{SETUP}" /UNINSTALL /VERYSILENT {arguments}/LOG="{LOG}"'), EXIT[code], f"exit code {what}")
        persons_files_stay(what)
        return log_lines(s)

    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{OWN_FOLDER}"'), 0, "exit code of C:\\Tarvo")
    os.chmod(os.path.join(s.unix_path(OWN_FOLDER), "PB.def"), 0o444)
    lines = removal("", "Success", "with one entry")
    check_removed(s, OWN_FOLDER, [])
    check(not os.path.exists(s.unix_path(OWN_FOLDER)), f"{OWN_FOLDER} stayed")
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), {}, "the entry after the removal")
    for line in (f"Removal of the installation in {OWN_FOLDER}", f"Removed {OWN_FOLDER}\\PB.def",
                 "Apps & features entry removed: HKLM\\" + UNINSTALL_KEY, "Outcome: removed", "Exit code 0"):
        check(line in lines, f"no line {line!r} in:\n  " + "\n  ".join(lines))

    before = snapshot(os.path.join(s.prefix, "drive_c"))
    lines = removal("", "UnknownProduct", "with no entry")
    unchanged_but_the_log(s, before, "a removal with no entry")
    s.start(SETUP, "setup", command_line=f'"{SETUP}" /UNINSTALL')
    texts = [c["text"] for c in s.controls("setup") if c["visible"] and c["text"]]
    check("TARVO blev ikke fundet på denne computer. Intet blev fjernet." in texts, f"the box: {texts!r}")
    s.key("setup", "Return")
    equal(s.wait_exit(), EXIT["UnknownProduct"], "exit code of the wizard's removal with no entry")
    unchanged_but_the_log(s, before, "the wizard's removal with no entry")
    equal(lines[-3:], ["No installation found: no Apps & features entry names a folder; nothing was removed",
                       "Outcome: no installation was found; nothing removed", "Exit code 1605"], "the log's end")

    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR=C:\\A'), 0, "exit code of C:\\A")
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR=C:\\B', limited=True), 0, "exit code of C:\\B")
    before = snapshot(os.path.join(s.prefix, "drive_c"))
    entries = (values_of(s, "HKLM\\" + UNINSTALL_KEY), values_of(s, "HKCU\\" + UNINSTALL_KEY))
    lines = removal("", "BadCommandLine", "with two installations")
    unchanged_but_the_log(s, before, "a removal with two installations")
    equal((values_of(s, "HKLM\\" + UNINSTALL_KEY), values_of(s, "HKCU\\" + UNINSTALL_KEY)), entries,
          "the entries after a removal with two installations")
    equal(lines[-3:], ['Installations in more than one folder: C:\\A (HKLM entry), C:\\B (HKCU entry); '
                       '/DIR="folder" chooses the one to remove; nothing was removed',
                       "Outcome: unknown switch or bad value, or installations in two folders and no /DIR chooses "
                       "one; nothing removed", "Exit code 87"], "the log's end")

    # In the wizard a box names both folders.
    s.start(SETUP, ERROR_BOX, command_line=f'"{SETUP}" /UNINSTALL')
    texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"] and c["text"]]
    check(any(t.replace("\r\n", "\r").startswith("TARVO findes i flere mapper:\rC:\\A\rC:\\B\r\r") for t in texts),
          f"the box: {texts!r}")
    s.key(ERROR_BOX, "Return")
    equal(s.wait_exit(), EXIT["BadCommandLine"], "exit code of the wizard's removal with two installations")
    unchanged_but_the_log(s, before, "the wizard's removal with two installations")

    lines = removal("/DIR=c:\\b ", "Success", "with /DIR=c:\\b")
    wait_removed(s, r"C:\B\uninstall.exe")
    check(not os.path.exists(s.unix_path(r"C:\B")), "C:\\B stayed")
    equal(sorted(values_of(s, LOCALES)), [r"C:\A\tarvo.exe"], f"values under {LOCALES}")
    equal(values_of(s, "HKCU\\" + UNINSTALL_KEY), {}, "the entry of C:\\B after its removal")
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), entries[0], "the entry of C:\\A after the removal of C:\\B")
    check_installed(s, ctx.payload, r"C:\A")
    check("Apps & features entry removed: HKCU\\" + UNINSTALL_KEY in lines and
          not any(line.startswith("Apps & features entry removed: HKLM") for line in lines),
          "the entries removed:\n  " + "\n  ".join(lines))

    os.remove(s.unix_path(LOG))
    quiet = text_of(entries[0]["QuietUninstallString"])
    equal(s.run(f'{quiet} /LOG="{LOG}"'), 0, "exit code of the uninstaller of C:\\A")
    check_removed(s, r"C:\A", [])
    persons_files_stay("the uninstaller of C:\\A")
    tags = {}
    for line in log_lines(s, tagged=True):
        match = REMOVAL_TAG.match(line)
        check(match is not None, f"a removal's line without its tag: {line!r}")
        tags.setdefault((match.group(1), match.group(2)), []).append(line[match.end():])
    equal(sorted(part for part, _ in tags), ["copy", "first part"], "the log's tags")
    first = next(lines for (part, _), lines in tags.items() if part == "first part")
    copy = next(lines for (part, _), lines in tags.items() if part == "copy")
    check("The removal goes on from a copy in the temporary folder" in first and first[-1] == "Exit code 0",
          "the first part's lines:\n  " + "\n  ".join(first))
    check("The installation's files, links and values are removed" in copy and
          "Apps & features entry removed: HKLM\\" + UNINSTALL_KEY in copy and
          "Removed C:\\A\\PA.def" in copy and not any(line.startswith("Removed ") for line in first),
          "the copy's lines:\n  " + "\n  ".join(copy))

    maker = os.path.dirname(s.unix_path(DEFAULT_FOLDER))
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS'), 0, "exit code of the default folder")
    check(os.path.isdir(maker), f"{maker} was not made")
    quiet = text_of(values_of(s, "HKLM\\" + UNINSTALL_KEY)["QuietUninstallString"])
    equal(s.run(quiet), 0, "exit code of the default folder's removal")
    check_removed(s, DEFAULT_FOLDER, [])
    wait_for("the empty Morvik folder to go", lambda: not os.path.exists(maker))


def uninstall_other_entries(ctx):
    """Two installations: the user's in C:\\B (HKCU entry) and the whole
    PC's in C:\\Tarvo (HKLM entry). With the HKLM entry's InstallLocation
    edited to C:\\Andet, C:\\Tarvo's uninstaller ends with 87 naming the
    three folders, and nothing changes. Put back, it removes C:\\Tarvo and
    the HKLM entry alone: C:\\B and its entry stay, listed."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR=C:\\B', limited=True), 0, "exit code of C:\\B")
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS /DIR="{OWN_FOLDER}"'), 0, "exit code of C:\\Tarvo")
    machine, user = values_of(s, "HKLM\\" + UNINSTALL_KEY), values_of(s, "HKCU\\" + UNINSTALL_KEY)
    equal(text_of(user["InstallLocation"]), r"C:\B", "the HKCU entry's folder")
    quiet = text_of(machine["QuietUninstallString"])

    s.wine("reg", "add", "HKLM\\" + UNINSTALL_KEY, "/v", "InstallLocation", "/d", r"C:\Andet", "/f")
    edited = values_of(s, "HKLM\\" + UNINSTALL_KEY)
    before = snapshot(os.path.join(s.prefix, "drive_c"))
    equal(s.run(f'{quiet} /LOG="{LOG}"'), EXIT["BadCommandLine"], "exit code with the InstallLocation edited")
    unchanged_but_the_log(s, before, "the removal with the InstallLocation edited")
    equal((values_of(s, "HKLM\\" + UNINSTALL_KEY), values_of(s, "HKCU\\" + UNINSTALL_KEY)), (edited, user),
          "the entries after the removal with the InstallLocation edited")
    check(f"Installations in more than one folder: {OWN_FOLDER} (this uninstaller's, which no entry names), "
          r'C:\Andet (HKLM entry), C:\B (HKCU entry); /DIR="folder" chooses the one to remove; nothing was removed'
          in log_lines(s), "the log:\n  " + "\n  ".join(log_lines(s)))
    os.remove(s.unix_path(LOG))

    s.wine("reg", "add", "HKLM\\" + UNINSTALL_KEY, "/v", "InstallLocation", "/d", OWN_FOLDER, "/f")
    equal(s.run(f'{quiet} /LOG="{LOG}"'), 0, "exit code of C:\\Tarvo's removal")
    wait_removed(s, OWN_FOLDER + r"\uninstall.exe")
    check(not os.path.exists(s.unix_path(OWN_FOLDER)), f"{OWN_FOLDER} stayed")
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), {}, "the HKLM entry after C:\\Tarvo's removal")
    equal(values_of(s, "HKCU\\" + UNINSTALL_KEY), user, "the HKCU entry of C:\\B after C:\\Tarvo's removal")
    check_installed(s, ctx.payload, r"C:\B")
    lines = log_lines(s)
    check("Apps & features entry removed: HKLM\\" + UNINSTALL_KEY in lines and
          not any(line.startswith("Apps & features entry removed: HKCU") for line in lines),
          "the entries removed:\n  " + "\n  ".join(lines))


def uninstall_failure_box(ctx):
    """The person's box when a removal cannot remove everything: Danish,
    naming the first thing that stayed and Windows' reason with its code,
    not only a number; the entry stays for a second try, which removes the
    rest once the cause is gone."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /DIR="{OWN_FOLDER}"'), 0, "exit code of the installation")
    entry = values_of(s, "HKLM\\" + UNINSTALL_KEY) or values_of(s, "HKCU\\" + UNINSTALL_KEY)
    command = text_of(entry["UninstallString"])
    # A folder where a file of the installation belongs is not the
    # installation's to remove.
    blocked = os.path.join(s.unix_path(OWN_FOLDER), "PC.def")
    os.remove(blocked)
    os.makedirs(blocked)
    with open(os.path.join(blocked, "mine.txt"), "wb") as f:
        f.write(b"mine")

    s.start(SETUP, "uninstall", command_line=command)
    s.key("uninstall", "y")
    s.wait_window(ERROR_BOX, timeout=30)
    texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"] and c["text"]]
    wanted = f"TARVO kunne ikke fjernes helt:\r\n\r\n{OWN_FOLDER}\\PC.def\r\n\r\n"
    shown = [t.replace("\r\n", "\r").replace("\r", "\r\n") for t in texts]
    check(any(t.startswith(wanted) and re.search(r"\S.* \(5\)$", t[len(wanted):]) for t in shown),
          f"the box: {texts!r}")
    s.key(ERROR_BOX, "Return")
    equal(s.wait_exit(), EXIT["RemovalFailed"], "exit code of the failed removal")
    check(os.path.isfile(os.path.join(blocked, "mine.txt")), "the file in the folder's place went")
    check(entry == (values_of(s, "HKLM\\" + UNINSTALL_KEY) or values_of(s, "HKCU\\" + UNINSTALL_KEY)),
          "the entry went with a failed removal")

    shutil.rmtree(blocked)
    equal(s.run(text_of(entry["QuietUninstallString"])), 0, "exit code of the second try")
    check_removed(s, OWN_FOLDER, [])


def uninstall_administrator_prompt(ctx):
    """A standard user removes a machine-wide installation from Apps &
    features: the removal starts itself again through the administrator
    prompt (ShellExecuteExW, "runas") with the same arguments and
    /ELEVATED, before the one-setup lock, and ends with that run's code.
    Wine's "runas" starts the program without elevation, as Windows does
    with User Account Control off: the restart asks no second time (no
    endless chain of restarts), shows that the removal needs an
    administrator, and both end with 740, nothing removed. On Windows with
    User Account Control on, the restart runs elevated and removes; a
    declined prompt ends with 1602 (the mapping is the engine tests')."""
    s = ctx.session()
    deploy(s, ctx.args.exe)
    equal(s.run(f'"{SETUP}" /VERYSILENT /ACCEPTLICENCE /ALLUSERS'), 0, "exit code of the installation")
    entry = values_of(s, "HKLM\\" + UNINSTALL_KEY)
    command = text_of(entry["UninstallString"]) + f' /LOG="{LOG}"'
    before = snapshot(s.unix_path(DEFAULT_FOLDER))
    # An administrator's removal waits at its question, holding the one-setup
    # lock: the prompt comes before the lock, so the standard user's run
    # does not end with 1618 first.
    s.start(SETUP, "uninstall", command_line=text_of(entry["UninstallString"]))

    first = subprocess.Popen(["wine", s.probe_exe, "exec-limited", command], env=s.env, stdout=subprocess.PIPE,
                             stderr=s.log)
    try:
        s.wait_window(ERROR_BOX, timeout=30)
        texts = [c["text"] for c in s.controls(ERROR_BOX) if c["visible"] and c["text"]]
        check("The removal needs an administrator. Nothing was removed." in texts, f"the box: {texts!r}")
        s.key(ERROR_BOX, "Return")
        out, _ = first.communicate(timeout=30)
    finally:
        if first.poll() is None:
            first.kill()
    equal(s.exec_result(out), EXIT["NotElevated"], "exit code of the standard user's removal")
    s.key("uninstall", "n")
    equal(s.wait_exit(), EXIT["Cancelled"], "exit code of the administrator's removal after No")
    equal(snapshot(s.unix_path(DEFAULT_FOLDER)), before, "the installation after the refused removal")
    equal(values_of(s, "HKLM\\" + UNINSTALL_KEY), entry, "the entry after the refused removal")

    parts = {}
    for line in log_lines(s, tagged=True):
        match = REMOVAL_TAG.match(line)
        check(match is not None and match.group(1) == "first part", f"a line of no first part: {line!r}")
        parts.setdefault(match.group(2), []).append(line[match.end():])
    equal(len(parts), 2, f"processes in the log: {sorted(parts)!r}")
    asking, restarted = parts.values()
    equal(asking[-4:], ["A machine-wide installation: the removal asks for an administrator (the administrator "
                        "prompt)", "The elevated removal ended with exit code 740",
                        "Outcome: a machine-wide installation without an elevated administrator; nothing removed",
                        "Exit code 740"], "the asking process's end")
    check(restarted[0].endswith(f'/UNINSTALL /LOG="{LOG}" /ELEVATED'), f"the restart's command line: {restarted[0]!r}")
    equal(restarted[-3:], ["Started again through the administrator prompt, but without elevation (User Account "
                           "Control is off, or no administrator was given); nothing was removed",
                           "Outcome: a machine-wide installation without an elevated administrator; nothing removed",
                           "Exit code 740"], "the restart's end")


UNATTENDED = (unattended_silent, unattended_verysilent_dir, unattended_shortcuts_none, unattended_allusers,
              unattended_nothing_written, unattended_damaged, unattended_disk_full, unattended_file_in_use,
              unattended_registry_refused, unattended_upgrade, exit_codes, unattended_log_reasons,
              wizard_command_line, unattended_uninstall, uninstall_standard_user, uninstall_wizard,
              elevated_product_folder, unattended_log_links, unattended_lock_squatted,
              uninstall_planted_temp, uninstall_through_link, uninstall_from_download_folder,
              uninstall_failure_box, uninstall_administrator_prompt, uninstall_other_entries,
              unattended_downgrade, unattended_upgrade_in_place, wizard_upgrade)

ROLE_PROGRESSBAR = 0x30
LICENCE_TEXT = (0, 0, 476, 426)


def expect_read(wiz, title, rows):
    """Each row: (place, expected name[, expected value]); what a screen
    reader reads of the control there, through the accessibility interface."""
    controls = wiz.controls(title)
    for row in rows:
        rect, name = row[0], row[1]
        control = find_control(controls, scaled(rect, wiz.dpi), visible_only=False)
        what = f"{title or wiz.title}: the control with text {control['text'][:40]!r}"
        if callable(name):
            check(name(control["name"] or ""), f"{what}: name {control['name']!r}")
        else:
            equal(control["name"], name, f"{what}: name")
        if len(row) > 2:
            equal(control["value"], row[2], f"{what}: value")
            equal(control["role"], ROLE_PROGRESSBAR, f"{what}: role")


def screen_reader(ctx):
    """Through the accessibility interface, as a screen reader reads it: a
    name for every control a person reaches, and the gauge a progress bar
    whose value is its percentage, before the run and after it."""
    s, wiz = ctx.session(), ctx.wizard()
    wiz.start()
    welcome = " ".join(line.strip() for line in WELCOME + [f"version {ctx.payload.version}"] if line.strip())
    expect_read(wiz, None, [
        (EDIT1, "Destinationsmappe:"),
        (BUTTON1, "Gennemse..."),
        (BTN_DALEJ, "Næste"),
        (BTN_KONIEC, "Annuller"),
        (M1, welcome),
        (G1, lambda name: name == "", "0%"),  # hidden, and named when the run shows it
    ])
    wiz.next()
    expect_read(wiz, LICENCE, [
        (LICENCE_TEXT, "LICENSAFTALE"),
        (RADIO_ACCEPT, "Accepter "),
        (RADIO_DECLINE, "Acceptere ikke"),
        (LIC_NEXT, "Næste "),
        (LIC_CANCEL, "Annuller"),
    ])
    wiz.accept_licence()
    wiz.licence_next()
    wiz.wait_success()
    expect_read(wiz, SHORTCUTS, [
        (CHECK_DESKTOP, "på skrivebord"),
        (CHECK_STARTMENU, "I startmenu"),
        (SC_YES, "Yes"),
        (SC_NO, "No"),
    ])
    wiz.shortcuts(desktop=False, startmenu=False)
    expect_read(wiz, None, [(G1, "Copy files to target folder...", "100%")])
    # The outcome reaches the person: the focus on the button that closes,
    # whose name is read, not on the disabled "Næste".
    wait_for("the focus on OK after the shortcut dialog",
             lambda: [c["text"] for c in wiz.controls() if c["focused"]] == ["OK"], 10)
    wiz.finish()


SCENARIOS = {f.__name__: f for f in (
    default_path, nothing_written, browse_new_folder, folder_error, fail_copy, fail_rename,
    second_install, upgrade_disk_full, damaged_payload, dll_planting, keyboard_only, pictures_150,
    screen_reader) + UNATTENDED}


if __name__ == "__main__":
    sys.exit(command.main(SCENARIOS, "Acceptance scenarios: the setup program driven end to end"))
