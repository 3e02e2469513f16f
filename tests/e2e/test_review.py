"""The input dialog and the screen review on the real vlak, braille keyboard on: at the first
question Up opens the review (its window is seen on the accessibility bus, its opening tones at
the audio server's sink), Down reads in it, Escape closes it with its tones, and the question is
still open; the answer is then chorded (the number sign and digit chords) and accepted."""

import array
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers.recording import RATE, Recording  # noqa: E402
from helpers.speechsink import need_audio  # noqa: E402
from helpers.trainplayer import QUESTIONS, WAITS, truth  # noqa: E402
from helpers.screenfollower import ScreenFollower  # noqa: E402
from helpers.vlakdriver import Vlak, chord, need_session, wait_for  # noqa: E402

DIALOG = "^Vlož data$"
REVIEW = "^Obrazovka$"
# Digits are the letters a to j behind the number sign; dots 1 to 6 are f d s j k l.
DIGITS = {"1": "f", "2": "fd", "3": "fj", "4": "fjk", "5": "fk", "6": "fdj", "7": "fdjk",
          "8": "fdk", "9": "dj", "0": "djk"}
NUMBER_SIGN = "sjkl"

FIND_DIALOG = """
import sys, pyatspi
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == "vlak":
        for window in app:
            if window is not None and window.name == sys.argv[1] and window.getState().contains(pyatspi.STATE_SHOWING):
                sys.exit(0)
sys.exit(1)
"""


def on_the_bus(name):
    """A showing window of vlak with that name on the accessibility bus, asked by a process of
    its own as a screen reader would."""
    return subprocess.run(["/usr/bin/python3", "-c", FIND_DIALOG, name], timeout=30).returncode == 0


def visible(title):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                         capture_output=True, text=True).stdout.split()
    return out[0] if out else None


def bursts(raw):
    """The lengths in milliseconds of the stretches of sound in the recording, in 10 ms blocks
    above a low level. A single quiet block inside a sound is a dropout of the busy test
    machine's audio (a period the server did not get in time), not the end of the sound; it
    counts as sound."""
    with open(raw, "rb") as f:
        data = f.read()
    samples = array.array("h", data[: len(data) // 2 * 2])
    block = RATE // 100
    loud = [max(abs(s) for s in samples[i:i + block]) > 1000
            for i in range(0, len(samples) - block, block)]
    for n in range(1, len(loud) - 1):
        if not loud[n] and loud[n - 1] and loud[n + 1]:
            loud[n] = True
    out, run = [], 0
    for sounding in loud:
        if sounding:
            run += 10
        elif run:
            out.append(run)
            run = 0
    return out + ([run] if run else [])


def main(rundir):
    need_session()
    need_audio()
    ini = "[voice]\nvoiceallowed=0\n[keyboard]\nbraillekeys=1\n"
    vlak = Vlak(rundir, env={"ALSOFT_DRIVERS": "pulse"},
                before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    work = tempfile.mkdtemp(prefix="vlak-review-")
    follow = ScreenFollower()

    def rows():
        text = vlak.screen()
        if text is not None:
            follow.update(text)
        return follow.written()

    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        vlak.keys("ctrl+s")
        handled = 0
        end = time.monotonic() + 600
        dialog = None
        while time.monotonic() < end and not dialog:
            dialog = visible(DIALOG)
            current = rows()
            if not dialog and len(current) > handled and current[-1].endswith(WAITS):
                handled = len(current)
                chord(vlak, "space")
            time.sleep(0.1)
        assert dialog, "no question within the time; last rows: %r" % rows()[-5:]
        question = rows()[-1]
        assert question in QUESTIONS, question
        answer = str(truth(rows(), question))

        subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
        recording = Recording(work)
        time.sleep(0.1)
        subprocess.run(["xdotool", "key", "Up"], check=True)
        review = wait_for("the review", lambda: visible(REVIEW))
        wait_for("the review on the accessibility bus", lambda: on_the_bus("Obrazovka"))
        subprocess.run(["xdotool", "windowfocus", "--sync", review], check=True)
        subprocess.run(["xdotool", "key", "Down"], check=True)
        time.sleep(0.3)
        subprocess.run(["xdotool", "key", "Escape"], check=True)
        wait_for("the review closed", lambda: visible(REVIEW) is None)
        time.sleep(0.5)
        recording.stop(os.path.join(work, "review.wav"))
        heard = bursts(recording.raw)
        # The two notes sound together for 100 ms at the opening, and again at the closing.
        print(f"sounds while the review opened and closed: {heard} ms")
        assert len(heard) == 2 and all(80 <= ms <= 160 for ms in heard), heard
        assert visible(DIALOG) == dialog, "the question is still asked"

        subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
        subprocess.run(["xdotool", *[a for k in NUMBER_SIGN for a in ("keydown", k)],
                        *[a for k in NUMBER_SIGN for a in ("keyup", k)]], check=True)
        for digit in answer:
            keys = DIGITS[digit]
            subprocess.run(["xdotool", *[a for k in keys for a in ("keydown", k)],
                            *[a for k in keys for a in ("keyup", k)]], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        wait_for("the dialog closed", lambda: visible(DIALOG) is None)
        wait_for("the answer judged right",
                 lambda: any(r == "správna odpoveď." for r in rows()), timeout=60)
        vlak.close_window()
        assert vlak.wait_exit() == 0
        print(f"the review opened and closed at {question!r}; {answer} chorded and accepted")
        print("1 passed, 0 failed")
    finally:
        vlak.cleanup()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
