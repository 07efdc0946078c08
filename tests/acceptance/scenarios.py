#!/usr/bin/env python3
"""Acceptance scenarios: the setup program driven end to end as a person drives it.

    scenarios.py --exe setup.exe --probe uiprobe.exe --payload DIR --work DIR
                 [--shots DIR] [--env NAME=VALUE ...] SCENARIO...
    scenarios.py ... walk     the default choices, a picture of each window, and
                              a report of what went where (the run command)
    scenarios.py list

Exit code 0 when every named scenario held, 1 when one did not, 77 when a
scenario cannot run on this machine.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

sys.dont_write_bytecode = True  # the driver runs from the source tree
from harness import WINE_ENV, Failure, Session, check, equal, find_control, make_template, snapshot, wait_for

SKIP = 77

# ---- what the product shows: places in pixels at 96 DPI, client coordinates ----

M1 = (220, 4, 332, 209)             # the message area, inside Panel2 at 219,3
G1 = (220, 213, 332, 22)            # the progress gauge, docked under it
EDIT1 = (219 + 7, 238 + 16, 243, 21)
BUTTON1 = (219 + 254, 238 + 15, 78, 25)
BTN_DALEJ = (378, 288, 75, 24)
BTN_KONIEC = (477, 288, 75, 24)     # BtnOK shares the place

LICENCE = "LICENSAFTALE"
RADIO_ACCEPT = (4 + 12, 426 + 1 + 12, 113, 17)
RADIO_DECLINE = (4 + 143, 426 + 1 + 12, 113, 17)
LIC_NEXT = (289, 426 + 9, 75, 25)
LIC_CANCEL = (389, 426 + 9, 75, 25)

SHORTCUTS = "Genvej"
CHECK_DESKTOP = (0 + 17, 2 + 19, 97, 17)
CHECK_STARTMENU = (0 + 112, 2 + 20, 97, 17)
SC_YES = (21, 57, 75, 25)
SC_NO = (120, 58, 75, 25)

SKY_BLUE = bytes((166, 202, 240))  # clSkyBlue, the main window's and the message area's colour

FOLDER_DIALOG = "Select Directory"
ERROR_BOX = "Error"
DEFAULT_FOLDER = r"c:\Program Files\Morvik\ORBANT"
CREATE_QUESTION = "The specified directory does not exist. Create it?"
LOCALES = r"HKCU\SOFTWARE\Borland\Locales"

WELCOME = [" ", " ", "Dette vil installere service softwaren", "til Orbant alarmcentralerne", " ",
           "Morvik ORBANT", " ", "- Tarvo -", " "]
SUCCESS = [" "] * 4 + ["TARVO vellykket installeret."]
COPYING = [" "] * 4 + ["Copy files to target folder..."]
FAILURE_LINES = {
    -333: "Errors encountered during copying.",
    -444: "Errors encountered during installing English language version.",
    -222: "Errors encountered during creating registry keys.",
}


def scaled(rect, dpi):
    """A place in pixels at 96 DPI as the windows place it at dpi: each edge
    scaled and rounded, as the toolkit does."""
    def edge(v):
        return (v * dpi + 48) // 96
    x, y, w, h = rect
    return (edge(x), edge(y), edge(x + w) - edge(x), edge(y + h) - edge(y))


def lines_of(text):
    lines = text.replace("\r\n", "\n").split("\n")
    while lines and lines[-1] == "":
        lines.pop()
    return lines


class Payload:
    """What the catalogue promises: the files as they must end up in the folder."""

    def __init__(self, folder):
        self.folder = folder
        with open(os.path.join(folder, "file.lst"), "rb") as f:
            lines = lines_of(f.read().decode("cp1252"))
        self.version = lines[-1]
        self.installed = {}          # name in the target folder -> source file
        for line in lines[:-1]:
            if line.lower() == "file.lst":
                continue
            stem, ext = os.path.splitext(line)
            name = stem + ".dll" if ext.lower() == ".dk" else line
            self.installed[name] = os.path.join(folder, *line.split("\\"))

    def total_size(self):
        return sum(os.path.getsize(p) for p in self.installed.values())


class Wizard:
    """The setup program, seen and pressed from outside."""

    def __init__(self, session, exe, payload):
        self.s = session
        self.exe = exe
        self.payload = payload
        self.title = os.path.splitext(os.path.basename(exe))[0]
        self.dpi = session.dpi

    # ---- seeing ----

    def controls(self, title=None):
        return self.s.controls(title or self.title)

    def control(self, rect, title=None, kinds=None):
        return find_control(self.controls(title), scaled(rect, self.dpi), kinds)

    def framed(self, rect, title=None):
        """Whether the button at rect shows the default frame: its outermost
        top-left pixel is black (without the frame it is the light 3-D edge)."""
        cx, cy = self.s.wait_window(title or self.title)["client"][:2]
        x, y = scaled(rect, self.dpi)[:2]
        _, _, rgb = self.s.grab_ppm(cx + x, cy + y, 1, 1)
        return rgb[:3] == bytes((0, 0, 0))

    def message_lines(self):
        return lines_of(self.control(M1)["text"])

    def folder_text(self):
        return self.control(EDIT1)["text"]

    def wait_message(self, expected, timeout=60):
        seen = []

        def probe():
            seen[:] = [self.message_lines()]
            return seen[0] == expected
        try:
            wait_for(f"message area {expected!r}", probe, timeout, interval=0.5)
        except Failure:
            raise Failure(f"message area:\n  expected {expected!r}\n  actual   {seen and seen[0]!r}")

    def state(self):
        """Next, Browse and the bottom-right button, as the user sees them."""
        controls = self.controls()
        bottom = find_control(controls, scaled(BTN_KONIEC, self.dpi))
        return {
            "next": find_control(controls, scaled(BTN_DALEJ, self.dpi))["enabled"],
            "browse": find_control(controls, scaled(BUTTON1, self.dpi))["enabled"],
            "bottom": bottom["text"].replace("&", ""),
        }

    # ---- doing ----

    def start(self):
        self.s.start(self.exe, self.title)
        self.wait_message(WELCOME + [f"version {self.payload.version}"])

    def click(self, rect, title=None):
        self.s.click(title or self.title, *scaled(rect, self.dpi))

    def next(self):
        self.click(BTN_DALEJ)
        self.s.wait_window(LICENCE)

    def accept_licence(self):
        self.click(RADIO_ACCEPT, LICENCE)
        wait_for('"Næste " enabled', lambda: self.control(LIC_NEXT, LICENCE)["enabled"], 5)

    def licence_next(self):
        self.click(LIC_NEXT, LICENCE)
        self.s.wait_gone(LICENCE)

    def install(self, shots=False):
        """Next, accept, "Næste ": up to the shortcut dialog of a successful run."""
        self.next()
        if shots:
            self.s.screenshot("02-licence", LICENCE)
        self.accept_licence()
        if shots:
            self.s.screenshot("03-licence-accepted", LICENCE)
        self.click(LIC_NEXT, LICENCE)
        if shots:
            self.catch_progress()
        self.s.wait_gone(LICENCE)
        self.wait_success()

    def wait_success(self):
        """Waits for the shortcut dialog; an error box or failure lines end the wait."""
        def outcome():
            titles = [w["title"] for w in self.s.windows()]
            if SHORTCUTS in titles:
                return SHORTCUTS
            if ERROR_BOX in titles:
                texts = [c["text"] for c in self.s.controls(ERROR_BOX) if c["text"]]
                raise Failure(f"an error box instead of success: {texts!r}")
            if self.message_lines()[-1:] == ["Setup failed."]:
                raise Failure(f"the run failed: {self.message_lines()!r}")
            return None
        wait_for("the shortcut dialog after a successful run", outcome, 60, interval=0.5)
        self.wait_message(SUCCESS)

    def shortcuts(self, desktop=True, startmenu=True, answer="yes"):
        for rect, wanted in ((CHECK_DESKTOP, desktop), (CHECK_STARTMENU, startmenu)):
            if bool(self.control(rect, SHORTCUTS)["checked"]) != wanted:
                self.click(rect, SHORTCUTS)
            equal(bool(self.control(rect, SHORTCUTS)["checked"]), wanted, "check box state")
        self.click(SC_YES if answer == "yes" else SC_NO, SHORTCUTS)
        self.s.wait_gone(SHORTCUTS)

    def finish(self):
        """OK (after success) or Exit (after failure): the program must end."""
        self.click(BTN_KONIEC)
        code = self.s.wait_exit()
        equal(code, 0, "exit code of the program")

    def browse_to(self, folder, expect_question=False, shots=False):
        """Browse, type folder into the folder dialog, confirm (Yes to creating it)."""
        self.click(BUTTON1)
        dialog = self.s.wait_window(FOLDER_DIALOG)
        if shots:
            self.s.screenshot("07-folder-dialog", FOLDER_DIALOG)
        field = folder_name_field(self.s.controls(FOLDER_DIALOG))
        self.s.click_at(dialog["client"][0] + field["rect"][0] + field["rect"][2] // 2,
                        dialog["client"][1] + field["rect"][1] + field["rect"][3] // 2)
        self.s.key(FOLDER_DIALOG, "End", "shift+Home", "BackSpace")
        self.s.type_text(FOLDER_DIALOG, folder)
        press_button(self.s, FOLDER_DIALOG, "OK")
        if expect_question:
            box = wait_for("the question to create the folder",
                           lambda: window_with_text(self.s, CREATE_QUESTION), 10)
            if shots:
                self.s.screenshot("08-folder-create-question", box)
            press_button(self.s, box, "Yes")
            self.s.wait_gone(box)
        self.s.wait_gone(FOLDER_DIALOG)
        wait_for(f"folder field {folder!r}", lambda: self.folder_text() == folder, 5)

    def gauge_row(self, origin=None):
        """The pixels of one row of the gauge, above its percentage text and
        clear of its edges, and the button-face colour beside it (the folder
        field's background, straight below). One picture for both: this runs
        while the program is held still."""
        cx, cy = origin or self.s.wait_window(self.title)["client"][:2]
        g1, edit1 = scaled(G1, self.dpi), scaled(EDIT1, self.dpi)
        top = g1[1] + 3
        face_y = edit1[1] + edit1[3] // 2
        face_x = edit1[0] + edit1[2] - 5
        w, h, rgb = self.s.grab_ppm(cx + g1[0] + 3, cy + top, g1[2] - 6, face_y - top + 1)
        if len(rgb) < w * h * 3:
            return [], b""
        row = [rgb[i * 3:i * 3 + 3] for i in range(w)]
        at = ((h - 1) * w + (face_x - g1[0] - 3)) * 3
        return row, rgb[at:at + 3]

    def gauge_fill(self, origin=None):
        """How much of the gauge is drawn as bar: 0.0 to 1.0, or None when the
        row is not a bar followed by button face."""
        pixels, face = self.gauge_row(origin)
        if not pixels:
            return None
        bar = len(pixels)
        while bar > 0 and pixels[bar - 1] == face:
            bar -= 1
        if bar and len(set(pixels[:bar])) != 1:
            return None
        if bar and pixels[0] in (face, SKY_BLUE):
            return None    # the panel behind a hidden gauge, or not a bar at all
        return bar / len(pixels)

    def check_gauge_full(self):
        pixels, face = self.gauge_row()
        check(self.gauge_fill() == 1.0,
              f"the gauge is not at 100 % (colours in its row: {sorted(set(pixels))[:4]}, "
              f"button face {face})")

    def catch_progress(self):
        """Stops the program now and then while it installs, looks at the gauge,
        and keeps a picture of it half-way. A picture only; nothing is checked.
        Under Wine the drawing of a busy program reaches the screen late, and
        the whole run takes a few milliseconds, so mostly no picture between
        0 and 100 % is found."""
        pid = self.s.program.pid
        origin = self.s.wait_window(self.title)["client"][:2]
        deadline = time.monotonic() + 5
        try:
            while time.monotonic() < deadline:
                os.kill(pid, signal.SIGSTOP)
                try:
                    fill = self.gauge_fill(origin)
                    if fill is not None and 0.05 < fill < 0.95:
                        self.s.screenshot("04-progress", self.title)
                        return True
                    if fill == 1.0:
                        return False
                finally:
                    os.kill(pid, signal.SIGCONT)
                # A moment of running between two looks: the whole run
                # takes a few milliseconds.
                time.sleep(0.0002)
        except ProcessLookupError:
            pass
        return False


def folder_name_field(controls):
    """The folder dialog's one-line text field (its look is the toolkit's own)."""
    by_hwnd = {c["hwnd"]: c for c in controls}
    fields = [c for c in controls if c["visible"] and c["class"].lower() == "edit"
              and not (c["style"] & 0x4)                      # ES_MULTILINE
              and "combo" not in by_hwnd.get(c["parent"], {"class": ""})["class"].lower()]
    check(fields, "the folder dialog has no folder-name field")
    return max(fields, key=lambda c: c["rect"][2])


def window_with_text(session, text, skip=("",)):
    for w in session.windows():
        if w["title"] in skip:
            continue
        try:
            if any(c["text"] == text for c in session.controls(w["title"])):
                return w["title"]
        except Failure:
            continue
    return None


def press_button(session, title, caption):
    win = session.wait_window(title)
    for c in session.controls(title):
        if c["visible"] and c["text"].replace("&", "") == caption:
            x, y, w, h = c["rect"]
            session.click_at(win["client"][0] + x + w // 2, win["client"][1] + y + h // 2)
            return
    raise Failure(f'no button "{caption}" in "{title}"')


# ---- checks of what the program left behind -------------------------------

def check_installed(s, payload, folder):
    """The folder holds exactly the payload's files, byte for byte."""
    path = s.unix_path(folder)
    check(os.path.isdir(path), f"the target folder {folder} does not exist")
    equal(sorted(os.listdir(path)), sorted(payload.installed), f"files in {folder}")
    for name, source in payload.installed.items():
        with open(os.path.join(path, name), "rb") as got, open(source, "rb") as want:
            check(got.read() == want.read(), f"{name} differs from the payload's file")


def check_locale_value(s, folder):
    values = s.reg_query(LOCALES)
    check(values is not None, f"no key {LOCALES}")
    equal(values, {folder + "\\tarvo.exe": "DLL"}, f"values under {LOCALES}")


def shell_folders(s):
    return s.probe("folders")[0]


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
    time.sleep(0.5)
    check(s.window(LICENCE), "Enter closed the licence dialog while Næste was disabled")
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
    time.sleep(0.5)
    equal(wiz.message_lines(), WELCOME + [f"version {ctx.payload.version}"], "message area")
    equal(wiz.state(), {"next": True, "browse": True, "bottom": "Annuller"}, "state after declining")
    wiz.click(BTN_KONIEC)
    equal(s.wait_exit(), 0, "exit code after Annuller")
    for how in ("Escape", "close box"):
        wiz.start()
        if how == "Escape":
            s.key(wiz.title, "Escape")
        else:
            s.click_close_box(wiz.title)
        equal(s.wait_exit(), 0, f"exit code after {how}")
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
    time.sleep(1.0)
    check(s.window(FOLDER_DIALOG), "No to creating the folder closed the folder dialog")
    check(any(c["visible"] and c["text"].replace("&", "") == "OK"
              for c in s.controls(FOLDER_DIALOG)), "No to creating the folder closed the folder dialog")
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
    wiz.finish()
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
    close_by_enter(s, wiz)
    check_installation(s, ctx.payload, DEFAULT_FOLDER, desktop=True, startmenu=True)


def upgrade_disk_full(ctx):
    """An upgrade that runs out of disk half-way leaves the installed files whole."""
    s, wiz = ctx.session(), ctx.wizard()
    disk = os.path.join(s.work, "small-disk")
    # Room for one installation and a little more, not for a second copy of
    # the language module beside the first.
    pages = sum((os.path.getsize(p) + 4095) // 4096 for p in ctx.payload.installed.values())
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
    wait_for("the run to end", lambda: wiz.message_lines()[-1:] in (["Setup failed."], SUCCESS[-1:]), 60)
    equal(wiz.message_lines()[-1], "Setup failed.", "last line after the disk ran full")
    s.screenshot("11-disk-full", wiz.title)
    wiz.finish()
    path = s.unix_path(folder)
    for name, source in ctx.payload.installed.items():
        check(os.path.isfile(os.path.join(path, name)), f"{name} of the first installation is gone")
        with open(os.path.join(path, name), "rb") as got, open(source, "rb") as want:
            check(got.read() == want.read(), f"{name} of the first installation was damaged")
    check_locale_value(s, folder)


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


SCENARIOS = {f.__name__: f for f in (
    default_path, nothing_written, browse_new_folder, folder_error, fail_copy, fail_rename,
    second_install, upgrade_disk_full, keyboard_only, pictures_150)}


# ---- the run command's walk-through -----------------------------------------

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


class Context:
    def __init__(self, args, name):
        self.args = args
        self.name = name
        self.payload = Payload(args.payload)
        self._session = None

    def session(self, display=None, dpi=96):
        template = os.path.join(self.args.work, "template-prefix")
        make_template(template)
        env = dict(kv.split("=", 1) for kv in self.args.env)
        shots = os.path.join(self.args.shots) if self.args.shots else None
        self._session = Session(os.path.join(self.args.work, self.name), template,
                                self.args.probe, shots, env, display, dpi)
        if self.args.keep:
            self._session.keep = True
        return self._session

    def wizard(self):
        return Wizard(self._session, self.args.exe, self.payload)

    def close(self):
        if self._session:
            self._session.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--payload", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--shots")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--keep", action="store_true", help="keep the prefixes afterwards")
    parser.add_argument("--winearch", choices=("win64", "win32"), default="win64",
                        help="the Windows the prefix plays: 64-bit (the usual) or 32-bit only")
    parser.add_argument("scenarios", nargs="+")
    args = parser.parse_args()
    if args.scenarios == ["list"]:
        print("\n".join(SCENARIOS))
        return 0
    build = os.environ.get("SETUP_BUILD_LABEL") or "build of " + args.exe
    skip_reason = os.environ.get("SETUP_WINE_SKIP_REASON")
    if skip_reason:
        print(f"SKIPPED on the {build}: {skip_reason}")
        return SKIP
    WINE_ENV["WINEARCH"] = args.winearch
    for tool in ("wine", "Xvfb", "xdotool", "import"):
        if not shutil.which(tool):
            print(f"{tool} is missing")
            return SKIP
    with open(args.exe, "rb") as exe:
        image = exe.read()
    # Until the windows are built, the program is an entry point that ends at
    # once; the scenarios wait for one whose texts include the wizard's own.
    if any(text.encode("utf-16-le") not in image for text in ("Genvej", "Gennemse...")):
        print(f"{args.exe} has no wizard windows yet: nothing to drive")
        return SKIP
    status = 0
    for name in args.scenarios:
        scenario = {"walk": walk, "show": show}.get(name) or SCENARIOS[name]
        ctx = Context(args, name)
        started = time.monotonic()
        passed = False
        try:
            result = scenario(ctx)
            passed = True
            if result == SKIP:
                print(f"SKIP {name}")
                status = status or SKIP
            else:
                print(f"PASS {name} ({time.monotonic() - started:.0f} s)")
        except Failure as failure:
            print(f"FAIL {name} on the {build}, {args.winearch} prefix: {failure}")
            status = 1
        except Exception:
            traceback.print_exc()
            print(f"FAIL {name} on the {build}, {args.winearch} prefix: the driver itself failed")
            status = 1
        finally:
            if not passed and ctx._session:
                # Beside the prefix that is kept for a look, not among the
                # pictures of the documentation.
                try:
                    picture = ctx._session.screenshot("screen-at-failure", folder=ctx._session.work)
                    print(f"The screen at the failure, and the prefix: {picture}")
                except (OSError, subprocess.SubprocessError, Failure):
                    pass
            ctx.close()
            if passed and not args.keep and ctx._session:
                shutil.rmtree(ctx._session.work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
