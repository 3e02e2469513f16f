"""The braille keyboard on the real vlak: switched on with Ctrl+B (and stored at once), the game's
waits answered with chords sent as real X key events, the screen read through the accessibility
bus."""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from screenfollower import ScreenFollower  # noqa: E402
from vlakdriver import Vlak, need_session, wait_for  # noqa: E402

OPENING = "inak napíš medzerník."
RULES = "Pravidlá"
AGAIN = "chceš zopakovať pravidlá?"
DEPARTURE = "Vlak odchádza."


def chord(vlak, *keys):
    """Holds the keys down together and lets them go in the same order, in one xdotool command,
    so the key-ups reach the program in one batch as a quick hand's do."""
    subprocess.run(["xdotool", "windowfocus", "--sync", vlak.window], check=True)
    steps = [a for k in keys for a in ("keydown", k)] + [a for k in keys for a in ("keyup", k)]
    subprocess.run(["xdotool", *steps], check=True)


def main(rundir):
    need_session()
    ini = "[voice]\nvoiceallowed=0\n"
    vlak = Vlak(rundir, before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    follow = ScreenFollower()

    def rows():
        text = vlak.screen()
        if text is not None:
            follow.update(text)
        return follow.written()

    def stored():
        with open(vlak.path("vlak.ini"), encoding="latin-1") as f:
            return "braillekeys=1" in f.read()

    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        vlak.keys("ctrl+b")
        wait_for("the braille keyboard stored in the settings", stored)
        vlak.keys("ctrl+s")
        wait_for("the opening", lambda: any(r.endswith(OPENING) for r in rows()), timeout=60)

        # In braille mode the letter key a is no chord, and F with D is "b": the game takes
        # neither and goes on waiting.
        vlak.keys("a")
        chord(vlak, "f", "d")
        time.sleep(2)
        assert not any(r.startswith((RULES, DEPARTURE)) for r in rows()), rows()[-3:]

        chord(vlak, "f")  # dot 1: "a", the rules
        wait_for("the rules", lambda: any(r.startswith(AGAIN) for r in rows()), timeout=180)
        assert any(r.startswith(RULES) for r in rows()), rows()
        chord(vlak, "space")  # the space chord: no repeat, the journey begins
        wait_for("the departure", lambda: any(r.startswith(DEPARTURE) for r in rows()),
                 timeout=60)
        vlak.close_window()
        assert vlak.wait_exit() == 0
        print("the braille keyboard answered the opening and the rules with chords")
        print("1 passed, 0 failed")
    finally:
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1])
