"""vlak's screen as a screen reader follows it, with vlak's own voice off: printing reports only
the text it adds, and scrolling does not report the rows that stay, so a screen reader says every
printed line once."""

import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers.screenfollower import ScreenFollower  # noqa: E402
from helpers.vlakdriver import Vlak, find_window, need_session, wait_for  # noqa: E402

LISTENER = os.path.join(os.path.dirname(__file__), "helpers", "textevents.py")


def events(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


def main(rundir):
    need_session()
    log = tempfile.NamedTemporaryFile(prefix="vlak-textevents-", suffix=".jsonl", delete=False).name
    listener = subprocess.Popen(["/usr/bin/python3", LISTENER, log])
    vlak = None
    try:
        wait_for("the listener", lambda: os.path.getsize(log) > 0)
        vlak = Vlak(rundir, before_start=lambda folder: open(os.path.join(folder, "vlak.ini"), "w").write(
            "[voice]\nvoiceallowed=0\n[sounds]\nzumirasounds=0\n"))
        follower = ScreenFollower()
        wait_for("the screen", lambda: vlak.screen() is not None)
        vlak.keys("ctrl+s")
        # Runs of the game, answering each question, until the screen has scrolled.
        for _ in range(150):
            time.sleep(0.4)
            text = vlak.screen()
            if text is not None:
                follower.update(text)
            if len(follower.written()) > 30:
                break
            dialog = find_window("^Vlo")
            if dialog:
                vlak.keys("1", "Return", window=dialog)
            elif follower.written() and follower.written()[-1] == "hotovo":
                vlak.keys("ctrl+s")
            else:
                vlak.keys("space")
        time.sleep(1.0)
        follower.update(vlak.screen())
        written = follower.written()
        inserted = [e[2] for e in events(log) if e[0] == "insert"]
        heard = [t.strip() for t in inserted if t.strip()]
        print(f"{len(written)} rows written, {len(heard)} insertions heard")
        assert len(written) > 24, f"the screen did not scroll: {len(written)} rows"
        # Together the insertions are the printed text, every word once and in order.
        said = " ".join(heard).split()
        printed = " ".join(r.strip() for r in written).split()
        assert said == printed, (
            f"heard {len(said)} words, printed {len(printed)}; first difference at "
            f"{next((i for i, (a, b) in enumerate(zip(said, printed)) if a != b), None)}: "
            f"{said[:40]} / {printed[:40]}")
    finally:
        listener.kill()
        listener.wait()
        if vlak:
            vlak.cleanup()
        os.unlink(log)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
