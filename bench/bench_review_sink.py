"""Latencies of the input dialog and the screen review of the real vlak at the audio server's
sink, with the embedded engine: in the input dialog, a digit's key-down to the start of its
echo; then Up's key-down to the review's first opening tone; in the review, an arrow's key-up
(where the review reads) to the start of the character's echo. The game is played with the
voice on to its first question (spaces at its waits), which takes a few minutes.
Run inside tests/e2e/session:
  tests/e2e/session /usr/bin/python3 bench/bench_review_sink.py RUNDIR [ROUNDS]"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from helpers import speechsink as s  # noqa: E402
from helpers.screenfollower import ScreenFollower  # noqa: E402
from helpers.trainplayer import WAITS  # noqa: E402
from helpers.vlakdriver import Vlak, need_session, wait_for  # noqa: E402


def visible(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def onset(rec, sent):
    time.sleep(0.6)
    samples = rec.samples()
    first = s.first_audible(samples, rec.indexat(sent))
    return rec.timeof(first) - sent if first is not None else None


def main(rundir, rounds):
    need_session()
    s.need_audio()
    ini = "[voice]\nvoiceallowed=1\nSAPI5=0\n[sounds]\nzumirasounds=1\n"
    vlak = Vlak(rundir, env={"ALSOFT_DRIVERS": "pulse"},
                before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    rec = s.Recorder()
    follow = ScreenFollower()
    echo, opening, arrow = [], [], []
    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        vlak.keys("ctrl+s")
        handled, dialog, end = 0, None, time.monotonic() + 900
        while time.monotonic() < end and not dialog:
            dialog = visible("^Vlož data$")
            text = vlak.screen()
            if text is not None:
                follow.update(text)
            rows = follow.written()
            if not dialog and len(rows) > handled and rows[-1].endswith(WAITS):
                handled = len(rows)
                vlak.keys("space")
            time.sleep(0.1)
        assert dialog, "no question reached"
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
        time.sleep(1)
        for _ in range(rounds):
            sent = s.xtest_key("5", True)
            echo.append(onset(rec, sent))
            s.xtest_key("5", False)
            time.sleep(0.3)
        for _ in range(rounds):
            subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
            time.sleep(0.5)
            sent = s.xtest_key("Up", True)
            opening.append(onset(rec, sent))
            review = wait_for("the review", lambda: visible("^Obrazovka$"))
            s.xtest_key("Up", False)
            time.sleep(3)  # "Screen" and line 0 said
            subprocess.run(["xdotool", "windowfocus", "--sync", review], check=True)
            s.xtest_key("Right", True)  # its key-down silences the line being read
            time.sleep(0.4)
            sent = s.xtest_key("Right", False)
            arrow.append(onset(rec, sent))
            s.xtest_key("Escape", True)
            s.xtest_key("Escape", False)
            wait_for("the review closed", lambda: visible("^Obrazovka$") is None)
            time.sleep(1.5)
        s.report("input dialog: key-down to echo", echo)
        s.report("review: Up key-down to the opening tone", opening)
        s.report("review: arrow key-up to echo", arrow)
        # The main window takes no close request while the dialog is open: Alt+F4 in the dialog
        # saves the memory image and ends the program.
        vlak.keys("alt+F4", window=dialog)
        vlak.wait_exit()
    finally:
        rec.stop()
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 10)
