"""Drives a Windows program under Wine on a virtual X display, from outside.

Input goes in only as a person gives it: keys and mouse clicks through the X
server (xdotool). What the program shows is read back by uiprobe.exe, a small
program that runs in the same Wine prefix and asks the windows for their text;
what it leaves behind is read from the prefix's folders, from `wine reg query`
and from the link files.

Every session has its own X server and its own Wine prefix, copied from a
template prefix that is made once per build folder.
"""

import ctypes
import fcntl
import json
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from wineprefix import WINE_ENV, create_prefix, wine_env  # noqa: E402

SCREEN = "1280x1024x24"


def _die_with_parent():
    """Run in the child: ends it when the driver ends, even when the driver is
    killed by a time-out, so no X server or program is left behind."""
    try:
        ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (OSError, AttributeError):
        pass


class Failure(AssertionError):
    """A check on the program's behaviour did not hold."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def equal(actual, expected, what):
    if actual != expected:
        raise Failure(f"{what}:\n  expected {expected!r}\n  actual   {actual!r}")


def holds(what, probe, seconds=0.5, interval=0.1):
    """Checks that probe stays true for a while. For what must not happen (a
    key that must do nothing) there is no event to wait for; the program gets
    this long to do it wrongly."""
    deadline = time.monotonic() + seconds
    while True:
        check(probe(), f"{what} no longer holds")
        if time.monotonic() > deadline:
            return
        time.sleep(interval)


def wait_for(what, probe, timeout=20.0, interval=0.3):
    """Calls probe until it returns something true; that value is the result."""
    deadline = time.monotonic() + timeout
    last = None
    while True:
        last = probe()
        if last:
            return last
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}")
        time.sleep(interval)


class Display:
    """A virtual X server of its own, so that parallel sessions never meet."""

    def __init__(self):
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", SCREEN, "-dpi", "96",
             "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=_die_with_parent)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        check(number.strip(), "Xvfb did not start")
        self.name = ":" + number.decode().strip()

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def _wine_env(prefix, home, display=None):
    return wine_env(prefix, display, HOME=home)


def make_template(template):
    """Makes the template prefix once; later callers wait for it and reuse it."""
    os.makedirs(os.path.dirname(template), exist_ok=True)
    with open(template + ".lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.exists(os.path.join(template, ".ready")):
            return
        shutil.rmtree(template, ignore_errors=True)
        home = template + "-home"
        os.makedirs(home, exist_ok=True)
        # Without a window manager nobody draws the frames; Wine draws its own
        # caption and close box when told the windows are not decorated.
        create_prefix(_wine_env(template, home), {"Decorated": "N"})
        # Wine links the profile's Desktop, Documents... to the Unix home;
        # they become real folders so that links stay inside the prefix.
        users = os.path.join(template, "drive_c", "users")
        for user in os.listdir(users):
            for entry in os.scandir(os.path.join(users, user)):
                if entry.is_symlink():
                    os.unlink(entry.path)
                    os.mkdir(entry.path)
        open(os.path.join(template, ".ready"), "w").close()


def _unmount_below(folder):
    """Small disks a killed run left mounted in its work folder."""
    prefix = os.path.realpath(folder) + os.sep
    with open("/proc/mounts") as mounts:
        points = [line.split()[1] for line in mounts]
    for point in sorted(points, reverse=True):
        if point.startswith(prefix):
            subprocess.run(["umount", "-l", point], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)


def snapshot(root):
    """Every path under root with its size and modification time."""
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            try:
                st = os.lstat(path)
            except FileNotFoundError:
                continue
            seen[os.path.relpath(path, root)] = (st.st_size, st.st_mtime_ns) if name in files else "dir"
    return seen


# The system's program files of a prefix (about 700 MB) are only ever read, so
# each session's prefix shares them with the template; everything a run may
# write in place (the registry, ini files, the users' folders) is its own copy.
# Wine replaces a registry file by renaming a new one over it, never in place.
_SHARED_SUFFIXES = (".dll", ".exe", ".sys", ".drv", ".acm", ".ocx", ".cpl", ".tlb", ".nls", ".ax", ".ds",
                    ".com", ".msstyles", ".mui", ".manifest")


def _copy_prefix(template, prefix):
    system = os.path.join(template, "drive_c", "windows") + os.sep

    def link_or_copy(source, target):
        if source.startswith(system) and source.lower().endswith(_SHARED_SUFFIXES):
            try:
                os.link(source, target)
                return target
            except OSError:
                pass  # another file system: a copy of its own
        return shutil.copy2(source, target)

    shutil.copytree(template, prefix, symlinks=True, copy_function=link_or_copy)


class Session:
    """One Wine prefix on one X display, with the program under test in it."""

    def __init__(self, work, template, probe, shots=None, env=None, display=None, dpi=96):
        self.work = work
        _unmount_below(work)
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        self.prefix = os.path.join(work, "prefix")
        self.home = os.path.join(work, "home")
        os.makedirs(self.home)
        _copy_prefix(template, self.prefix)
        self.probe_exe = probe
        self.shots = shots
        # A display given by the caller is the user's own: shown there, not driven.
        self.display = display or Display()
        self.env = _wine_env(self.prefix, self.home, self.display.name)
        self.env.update(env or {})
        self.program = None
        self.mounts = []
        self.log = open(os.path.join(work, "wine.log"), "w")
        self.dpi = dpi
        if dpi != 96:
            # The user's DPI, which Windows and Wine read when a program starts.
            self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t", "REG_DWORD",
                      "/d", str(dpi), "/f")

    # ---- lifetime -------------------------------------------------------

    def start(self, exe, title, cwd=None, command_line=None):
        """Starts exe and waits for its window title. With command_line (the
        whole line, program first) it is started through the probe, which
        gives wait_exit the whole 32-bit exit code."""
        check(self.program is None or self.program.poll() is not None, "program already running")
        self.exec_out = None
        args = ["wine", exe]
        if command_line is not None:
            self.exec_out = os.path.join(self.work, "exec-out.json")
            args = ["wine", self.probe_exe, "exec", command_line]
        out = open(self.exec_out, "wb") if self.exec_out else self.log
        self.program = subprocess.Popen(args, env=self.env, cwd=cwd or self.work,
                                        stdout=out, stderr=self.log,
                                        preexec_fn=_die_with_parent)
        self.title = title
        return self.wait_window(title, timeout=60)

    def wait_exit(self, timeout=20.0):
        try:
            code = self.program.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"the program did not end within {timeout} s")
        if getattr(self, "exec_out", None):
            return self.exec_result(open(self.exec_out, "rb").read())
        return code

    @staticmethod
    def exec_result(output):
        lines = [json.loads(l) for l in output.decode("utf-8", "replace").splitlines() if l.startswith("{")]
        check(lines and "exit" in lines[-1], f"the probe could not run the command: {lines!r}")
        return lines[-1]["exit"]

    def run(self, command_line, timeout=120, limited=False):
        """Runs a whole command line as a deployment tool does (no window is
        touched) and returns its whole exit code. limited: without
        elevation, as a standard user starts it."""
        verb = "exec-limited" if limited else "exec"
        return self.exec_result(self.wine(self.probe_exe, verb, command_line, timeout=timeout).stdout)

    def close(self):
        if self.program and self.program.poll() is None:
            self.program.kill()
        subprocess.run(["wineserver", "-k"], env=self.env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        self.display.close()
        for mount in reversed(self.mounts):
            subprocess.run(["umount", "-l", mount], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
        self.log.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- running Windows tools in the prefix ----------------------------

    def wine(self, *args, timeout=60):
        # Output goes through a file, not a pipe: Wine's helper processes
        # (the server, the console host) inherit the handles and outlive the
        # command, and a pipe would not see its end until they go.
        out_path = os.path.join(self.work, "wine-out.tmp")
        with open(out_path, "wb") as out:
            proc = subprocess.run(["wine", *args], env=self.env, cwd=self.work, stdout=out,
                                  stderr=self.log, stdin=subprocess.DEVNULL, timeout=timeout)
        with open(out_path, "rb") as out:
            proc.stdout = out.read()
        return proc

    def probe(self, *args):
        result = self.wine(self.probe_exe, *args)
        lines = result.stdout.decode("utf-8", "replace").splitlines()
        return [json.loads(line) for line in lines if line.startswith("{")]

    def windows(self):
        return [w for w in self.probe("windows") if "title" in w]

    def window(self, title):
        for w in self.windows():
            if w["title"] == title:
                return w
        return None

    def wait_window(self, title, timeout=20):
        return wait_for(f'window "{title}"', lambda: self.window(title), timeout)

    def wait_gone(self, title, timeout=20):
        wait_for(f'window "{title}" to close', lambda: self.window(title) is None, timeout)

    def controls(self, title):
        found = self.probe("controls", title)
        check(not (found and "error" in found[0]), f'no window "{title}"')
        return found

    def sync(self):
        """Lets the registry reach its files: wineserver writes them when it ends."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)

    def reg_query(self, key):
        """The string values of a key as {name: data}, or None when the key is absent."""
        result = self.wine("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.decode("utf-8", "replace").splitlines():
            line = line.strip()
            for kind in ("REG_SZ", "REG_EXPAND_SZ"):
                sep = f"    {kind}    "
                if sep in line:
                    name, data = line.split(sep, 1)
                    values[name] = data
                elif line.endswith(f"    {kind}"):
                    values[line[: -len(kind) - 4]] = ""
        return values

    def unix_path(self, windows_path):
        """Where a Windows path of this prefix lies on the Unix side."""
        drive, rest = windows_path[:2].lower(), windows_path[2:]
        base = os.path.realpath(os.path.join(self.prefix, "dosdevices", drive))
        parts = [p for p in rest.split("\\") if p]
        return os.path.join(base, *parts)

    def map_drive(self, letter, unix_folder):
        link = os.path.join(self.prefix, "dosdevices", letter.lower() + ":")
        if os.path.lexists(link):
            os.unlink(link)
        os.symlink(unix_folder, link)

    def mount_tmpfs(self, folder, size_bytes):
        os.makedirs(folder, exist_ok=True)
        result = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size_bytes}", "tmpfs",
                                 folder], capture_output=True)
        if result.returncode != 0:
            return False
        self.mounts.append(folder)
        return True

    # ---- input -----------------------------------------------------------

    def xdo(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=20)

    def x_window(self, title):
        result = self.xdo("search", "--onlyvisible", "--name", f"^{title}$")
        ids = result.stdout.split()
        check(ids, f'no visible X window "{title}"')
        return ids[-1].decode()

    def focus(self, title):
        """Gives title the keyboard focus and waits until the program has it."""
        self.xdo("windowfocus", "--sync", self.x_window(title))
        wait_for(f'"{title}" in the foreground', lambda: (self.window(title) or {}).get("foreground"), 10,
                 interval=0.1)

    def key(self, title, *keys):
        """Presses keys, in order, in the window title (it is given the focus first)."""
        self.focus(title)
        self.xdo("key", "--clearmodifiers", *keys)

    def type_text(self, title, text):
        self.focus(title)
        self.xdo("type", "--delay", "30", "--clearmodifiers", text)

    def click_at(self, x, y):
        """A click there; the X server hands the program the move before the
        press, so what follows waits only for what the click must bring."""
        self.xdo("mousemove", "--sync", str(x), str(y))
        self.xdo("click", "1")

    def click(self, title, x, y, w, h):
        """Clicks the middle of the rectangle x, y, w, h of title's client area."""
        win = self.wait_window(title)
        cx, cy = win["client"][0], win["client"][1]
        self.click_at(cx + x + w // 2, cy + y + h // 2)

    def click_close_box(self, title):
        """The close box is the rightmost square of the caption."""
        win = self.wait_window(title)
        wx, wy, ww, _ = win["window"]
        cx, cy, cw, _ = win["client"]
        frame = (ww - cw) // 2
        caption = cy - wy - frame
        self.click_at(wx + ww - frame - caption // 2 - 1, wy + frame + caption // 2)

    # ---- pictures ----------------------------------------------------------

    def screenshot(self, name, title=None, folder=None):
        """Saves the window title (the whole screen when None) as name.png in
        folder, by default the session's folder of pictures (none: no picture)."""
        folder = folder or self.shots
        if not folder:
            return None
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, name + ".png")
        args = ["import", "-display", self.display.name, "-window", "root"]
        if title:
            x, y, w, h = self.wait_window(title)["window"]
            args += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        subprocess.run(args + [path], env=self.env, check=True, timeout=30)
        return path

    def grab_ppm(self, x, y, w, h):
        """The screen rectangle as (width, height, rgb bytes)."""
        out = subprocess.run(["import", "-display", self.display.name, "-window", "root", "-crop",
                              f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "ppm:-"], env=self.env,
                             capture_output=True, timeout=30).stdout
        return parse_ppm(out)


def parse_ppm(data):
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    check(fields[0] == b"P6", "not a PPM picture")
    return int(fields[1]), int(fields[2]), data[pos:]


def find_control(controls, rect, kinds=None, visible_only=True):
    """The control whose place is nearest to rect (x, y, w, h in the client area).

    kinds, when given, are parts of window class names to choose among
    (compared without regard to case)."""
    best, best_score = None, None
    for c in controls:
        if visible_only and not c["visible"]:
            continue
        if kinds and not any(k.lower() in c["class"].lower() for k in kinds):
            continue
        score = sum(abs(a - b) for a, b in zip(c["rect"], rect))
        if best_score is None or score < best_score:
            best, best_score = c, score
    check(best is not None and best_score <= 24,
          f"no control near {rect} (nearest: {best and best['rect']}, {best and best['text']!r})")
    return best
