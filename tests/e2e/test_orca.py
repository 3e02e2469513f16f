"""The game beside the Orca screen reader with vlak's own voice off: Orca speaks every printed
line by itself, in order and once each, and reads the question when the input dialog opens."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers.orca import Orca  # noqa: E402
from helpers.screenfollower import ScreenFollower  # noqa: E402
from helpers.vlakdriver import Vlak, find_window, need_session, wait_for  # noqa: E402


def words(text):
    return " ".join(text.split())


def main(rundir):
    need_session()
    orca = Orca()
    vlak = None
    try:
        vlak = Vlak(rundir, before_start=lambda folder: open(os.path.join(folder, "vlak.ini"), "w").write(
            "[voice]\nvoiceallowed=0\nSAPI5=0\n[sounds]\nzumirasounds=0\n"))
        follower = ScreenFollower()
        wait_for("the screen", lambda: vlak.screen() is not None)
        # Orca presents the new window by its title; what it says after that is counted. The
        # window shows before the program has finished its start, so the screen can be read
        # before Orca has had its turn.
        wait_for("Orca presenting the window",
                 lambda: any(words(t).startswith("vlak - ") for t in orca.spoken()))
        before = len(orca.spoken())
        vlak.keys("ctrl+s")
        dialog = None
        for _ in range(60):
            time.sleep(0.7)
            follower.update(vlak.screen())
            dialog = find_window("^Vlo")
            if dialog:
                break
            vlak.keys("space")
        assert dialog, "the game never asked its question"
        time.sleep(2.0)  # Orca presents the dialog
        spoken = [words(t) for t in orca.spoken()[before:]]
        printed = [words(r) for r in follower.written() if r.strip()]
        opening = next(i for i, t in enumerate(spoken) if t.startswith("Vlož data"))
        # Before the dialog: the printed text, every word once and in order; besides it only
        # Orca's echo of the keys pressed.
        heard = [t for t in spoken[:opening] if t not in ("space", "left control")]
        print(f"{len(printed)} rows printed, {len(heard)} of Orca's utterances before the dialog")
        said, shown = " ".join(heard).split(), " ".join(printed).split()
        assert said == shown, (
            f"first difference at word "
            f"{next((i for i, (x, y) in enumerate(zip(said, shown)) if x != y), min(len(said), len(shown)))}"
            f": heard {heard[:40]} printed {printed[:40]}")
        question = printed[-1]
        assert any(question in t for t in spoken[opening:]), \
            f"the dialog's opening did not say the question {question!r}: {spoken[opening:]}"
    finally:
        if vlak:
            vlak.cleanup()
        orca.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
