"""Drives the real vlak as a blind player would: real X key events through xdotool, and the
screen read through the accessibility bus, as a screen reader reads it."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "readscreen.py")


def need_session():
    if not os.environ.get("DISPLAY") or not shutil.which("xdotool"):
        print("no X display or xdotool: run inside tests/e2e/session")
        sys.exit(SKIP)


def wait_for(what, check, timeout=15.0, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


def find_window(title_pattern):
    """The id of a visible window whose title matches the pattern, or None."""
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title_pattern],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def copy_program(rundir):
    """A fresh folder holding the program and its data files, without settings or memory."""
    folder = tempfile.mkdtemp(prefix="vlak-e2e-")
    for name in os.listdir(rundir):
        src = os.path.join(rundir, name)
        if os.path.isfile(src) and not name.endswith(".ini") and name != "ram.dat":
            shutil.copy2(src, folder)
    return folder


class Vlak:
    """The program copied into a fresh folder of its own, started there."""

    def __init__(self, rundir, env=None, before_start=None, main_window=True, folder=None,
                 stderr=None):
        """folder: a folder already laid out by copy_program, kept at cleanup."""
        self.keep = folder is not None
        self.folder = folder or copy_program(rundir)
        if before_start:
            before_start(self.folder)
        environment = dict(os.environ)
        environment.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})
        environment.pop("QT_ACCESSIBILITY", None)
        if env:
            environment.update(env)
        self.started = time.monotonic()
        self.process = subprocess.Popen([os.path.join(self.folder, "vlak")], cwd=self.folder,
                                        env=environment, stderr=stderr)
        # A start that fails shows a message box instead of the main window.
        self.window = wait_for("the main window", self._findwindow) if main_window else None

    def _findwindow(self):
        return find_window("^vlak - ")

    def path(self, name):
        return os.path.join(self.folder, name)

    def keys(self, *keys, window=None):
        """Types keys into the main window, or into another window (a dialog) of the program."""
        subprocess.run(["xdotool", "windowfocus", "--sync", window or self.window], check=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)

    def screen(self):
        """The text of the screen as the accessibility bus gives it, read by a process of its
        own as a screen reader would (a client that stops serving the bus while it waits for
        the program would hold the program up). The screen is found once; later reads ask it
        directly."""
        if not getattr(self, "screenref", None):
            out = subprocess.run(["/usr/bin/python3", READER, "--locate"], capture_output=True,
                                 timeout=30)
            if out.returncode != 0:
                return None
            self.screenref = out.stdout.decode().split()
        out = subprocess.run(["/usr/bin/python3", READER, *self.screenref], capture_output=True,
                             timeout=30)
        if out.returncode != 0:
            self.screenref = None
            return None
        return out.stdout.decode("utf-8")

    def close_window(self):
        """Asks the window to close, as a window manager's close button does."""
        from Xlib import X, display, protocol

        d = display.Display()
        window = d.create_resource_object("window", int(self.window))
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
        # A round trip, not just a flush: the server may drop a connection that closes with
        # requests still unread, and the close request with it.
        d.sync()
        d.close()

    def wait_exit(self, timeout=10):
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.diagnose()
            raise

    def diagnose(self):
        """Prints what a stalled program is doing: its visible windows, the window holding the X
        focus, and the stack of every thread (the UI thread's frames show which wait it is in:
        a speech or tone wait, a key poll, a modal window's loop)."""
        windows = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid",
                                  str(self.process.pid), "--name", "."],
                                 capture_output=True, text=True).stdout.split()
        for window in windows:
            title = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                   text=True).stdout.strip()
            print(f"visible window {window}: {title!r}")
        focus = subprocess.run(["xdotool", "getwindowfocus"], capture_output=True,
                               text=True).stdout.strip()
        print(f"X focus: {focus}")
        if shutil.which("gdb") and self.process.poll() is None:
            subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-ex",
                            "thread apply all bt 40"], stdin=subprocess.DEVNULL)

    def cleanup(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.keep:
            shutil.rmtree(self.folder, ignore_errors=True)


def chord(vlak, *keys):
    """Holds the keys down together and lets them go in the same order, in one xdotool command,
    so the key-ups reach the program in one batch as a quick hand's do."""
    subprocess.run(["xdotool", "windowfocus", "--sync", vlak.window], check=True)
    steps = [a for k in keys for a in ("keydown", k)] + [a for k in keys for a in ("keyup", k)]
    subprocess.run(["xdotool", *steps], check=True)


def box():
    """The input dialog's text, read over the accessibility bus as a screen reader reads it."""
    out = subprocess.run(["/usr/bin/python3", READER, "--field"], capture_output=True, timeout=30)
    if out.returncode != 0:
        sys.stderr.write(out.stderr.decode("utf-8", "replace"))
        return None
    return out.stdout.decode("utf-8")
