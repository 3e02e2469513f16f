"""Orca's flat review reads vlak's screen row by row: at the game's opening, "current line"
says the empty cursor row as blank, and each "previous line" says exactly the row above, not
the whole screen. Orca's desktop keys (keypad 8 and 7) are used as a player uses them.
Usage: test_orcareview.py RUNDIR"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers.orca import Orca  # noqa: E402
from helpers.vlakdriver import Vlak, need_session, wait_for  # noqa: E402


def prepare(folder):
    with open(os.path.join(folder, "vlak.ini"), "w") as ini:
        ini.write("[voice]\nvoiceallowed=0\nSAPI5=0\n[sounds]\nzumirasounds=0\n")
    # In this headless session Orca's key grabs do not hold the keypad keys back from the
    # program, whose Up would open its own screen review during a run; the memory byte that
    # forbids the review keeps the test on Orca's review.
    memory = bytearray(65536)
    memory[50730] = 1
    with open(os.path.join(folder, "ram.dat"), "wb") as ram:
        ram.write(memory)


def main(rundir):
    need_session()
    orca = Orca()
    vlak = None
    try:
        vlak = Vlak(rundir, before_start=prepare)
        wait_for("the screen", lambda: vlak.screen() is not None)
        vlak.keys("ctrl+s")
        wait_for("the opening", lambda: "Hra, vlak;" in vlak.screen(), timeout=30)
        rows = vlak.screen().split("\n")
        cursor = next(i for i, r in enumerate(rows) if not r.strip())
        assert cursor >= 2, rows[:4]
        expected = ["blank"] + [" ".join(rows[r].split()) for r in (cursor - 1, cursor - 2)]

        def last_heard():
            return [" ".join(t.split()) for t in orca.spoken()[-3:]]

        for key in ("KP_Up", "KP_Home", "KP_Home"):
            vlak.keys(key)
            time.sleep(0.8)
        # Orca writes what it says in blocks; its last three utterances are the answers.
        try:
            wait_for("Orca's review of three lines", lambda: last_heard() == expected, timeout=15)
        except AssertionError:
            raise AssertionError(f"heard {last_heard()}, rows {expected}") from None
        heard = last_heard()
        print(f"current line and two previous lines: {heard}")
        print("1 passed, 0 failed")
    finally:
        if vlak:
            vlak.cleanup()
        orca.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
