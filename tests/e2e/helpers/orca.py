"""Orca, the screen reader, beside vlak in the test session: a window manager as on every real
desktop, Orca in a PID namespace of its own (it refuses to start while another Orca of the same
user runs anywhere), and what it speaks read from its debug file."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from .a11ystatus import set_screen_reader_enabled
from .vlakdriver import wait_for

SPOKEN = re.compile(r"^(\d\d:\d\d:\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?\[?\{'established'",
                    re.M | re.S)


class Orca:
    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="vlak-orca-")
        self.debug = os.path.join(self.folder, "orca.debug")
        prefs = os.path.join(self.folder, "prefs")
        os.mkdir(prefs)
        # The desktop records on the accessibility bus that the screen reader runs (Orca itself
        # does not); a program started now sees it as a player's program would.
        set_screen_reader_enabled(True)
        self.process = subprocess.Popen(
            ["unshare", "--pid", "--fork", "--mount-proc", "orca", "-u", prefs, "--debug-file",
             self.debug], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        # Orca says so once it listens to the accessibility bus.
        wait_for("Orca to start", lambda: any("Screen reader on" in t for t in self.spoken()),
                 timeout=60)

    def spoken(self):
        """Everything Orca has spoken so far, in order."""
        try:
            with open(self.debug, encoding="utf-8", errors="replace") as f:
                return [m.group(2) for m in SPOKEN.finditer(f.read())]
        except FileNotFoundError:
            return []

    def stop(self):
        # Orca ignores SIGTERM and SIGINT; its namespace ends with it.
        try:
            os.killpg(self.process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.process.wait()
        set_screen_reader_enabled(False)
        shutil.rmtree(self.folder, ignore_errors=True)
