"""The setup program's wizard as the acceptance driver sees it: where its
controls are, what it shows, and a page object that presses it the way a
person does (keys and clicks through the X server) and reads it back.
"""

import os
import signal
import time

from harness import Failure, check, equal, find_control, wait_for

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

BS_TYPEMASK = 0x0F
BS_DEFPUSHBUTTON = 0x01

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
# The exit codes the README lists, by the program's names for them.
EXIT = {
    "Success": 0, "CopyFailed": 29, "FileInUse": 32, "BadCommandLine": 87, "DiskFull": 112, "BadFolder": 267,
    "NotElevated": 740, "RegistryFailed": 1013, "DamagedSetup": 1392, "Cancelled": 1602, "SetupFault": 1603,
    "AnotherSetupRunning": 1618,
    "UnknownProduct": 1605,
    "LicenceNotAccepted": 0x20000001, "LanguageFailed": 0x20000002, "LinkFailed": 0x20000003,
    "RemovalFailed": 0x20000004,
    "NewerInstalled": 1638,
}
# The code of each failed run's line.
RUN_EXIT = {-333: EXIT["CopyFailed"], -444: EXIT["LanguageFailed"], -222: EXIT["RegistryFailed"]}


def unix_status(code):
    """What a Unix parent sees of a Windows exit code: its low 8 bits. The
    whole code is read through the probe (uiprobe exec)."""
    return code & 0xFF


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
        """Whether the button at rect is the default push button, the one the
        system draws with the default frame (in the theme's look, or black
        without a theme) and a screen reader announces as the default."""
        return self.control(rect, title)["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON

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
            wait_for(f"check box {'checked' if wanted else 'cleared'}",
                     lambda: bool(self.control(rect, SHORTCUTS)["checked"]) == wanted, 5)
        self.click(SC_YES if answer == "yes" else SC_NO, SHORTCUTS)
        self.s.wait_gone(SHORTCUTS)

    def finish(self, code=0):
        """OK (after success) or Exit (after failure): the program must end
        with code (0 after success, the failure's code after a failure)."""
        self.click(BTN_KONIEC)
        equal(self.s.wait_exit(), unix_status(code), "exit code of the program (its low 8 bits)")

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


def shell_folders(s):
    """The desktop and Start-menu programs folders of the prefix's user."""
    return s.probe("folders")[0]
