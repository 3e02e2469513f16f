"""Beside Orca at a first start, as a player meets it: while vlak starts Orca announces no
dialog; the voice switched off in the sounds dialog (Ctrl+D, space on its check box, Enter)
leaves the printed lines to Orca, which then speaks the greeting, the passengers of the
departure and the events of the journey, while vlak queues nothing more on the speech service.
Then, while the game waits for a key and ticks, Orca's flat review (keypad 8, then 7) answers
each key within a second with the right row, and vlak's own review never opens.
Usage: test_orcavoiceoff.py RUNDIR"""

import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers import speechdlog  # noqa: E402
from helpers import speechfaults as f  # noqa: E402
from helpers.orca import Orca  # noqa: E402
from helpers.screenfollower import ScreenFollower  # noqa: E402
from helpers.trainplayer import WAITS  # noqa: E402
from helpers.vlakdriver import Vlak, find_window, need_session, wait_for  # noqa: E402

EVENTS = ("tunel.", "most.", "semafor.", "závory.", "Stanica.")


def main(rundir):
    need_session()
    folder = tempfile.mkdtemp(prefix="vlak-orcavoiceoff-")
    daemon = f.Daemon(folder, loglevel=5)
    os.environ["SPEECHD_ADDRESS"] = daemon.address()
    orca = Orca()
    vlak = None
    try:
        started = time_of_day(time.time())
        vlak = Vlak(rundir, env={"ALSOFT_DRIVERS": "pulse"})  # a first start: no settings
        wait_for("the screen", lambda: vlak.screen() is not None)
        time.sleep(3)
        at_start = [m.text for m in speechdlog.read(daemon.log)
                    if m.client == "Orca" and m.queued > started]
        print(f"Orca at the start: {at_start}")
        assert not any("dialog" in t for t in at_start), at_start

        vlak.keys("ctrl+d")
        dialog = wait_for("the sounds dialog", lambda: find_window("^Nastavení zvuků$"))
        time.sleep(1)
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
        subprocess.run(["xdotool", "key", "--delay", "300", "space", "Return"], check=True)
        wait_for("the voice stored as off", lambda: "voiceallowed=0" in open(
            vlak.path("vlak.ini"), encoding="cp1250").read(), timeout=10)
        wait_for("the sounds dialog closed", lambda: find_window("^Nastavení zvuků$") is None)
        switched_off = time.time()

        vlak.keys("ctrl+s")

        def orca_said():
            # The daemon's log, not Orca's debug file: that one is written in blocks.
            return [m.text for m in speechdlog.read(daemon.log)
                    if m.client == "Orca" and m.queued > time_of_day(switched_off)]

        def heard(*words):
            return lambda: any(all(w in t for w in words) for t in orca_said())

        wait_for("Orca reading the greeting", heard("Dobrý deň"), timeout=30)
        wait_for("Orca reading the offer of the rules", heard("Hra, vlak"), timeout=30)
        vlak.keys("space")
        wait_for("Orca reading the departure", heard("Vlak odchádza", "cestujúcich"), timeout=60)
        follow = ScreenFollower()
        handled = 0

        def an_event_heard():
            nonlocal handled
            text = vlak.screen()
            if text is not None:
                follow.update(text)
            rows = follow.written()
            if len(rows) > handled and rows and rows[-1].endswith(WAITS):
                handled = len(rows)
                vlak.keys("space")
            return any(e in t for t in orca_said() for e in EVENTS)

        wait_for("Orca reading an event of the journey", an_event_heard, timeout=180, step=0.5)

        # The game at a wait for a key: its rows stay as they are while it ticks.
        def at_a_wait():
            text = vlak.screen()
            if text is not None:
                follow.update(text)
            rows = follow.written()
            return rows and rows[-1].endswith(WAITS) and rows
        rows = wait_for("a wait for a key", at_a_wait, timeout=60)
        time.sleep(1.5)
        assert follow.written() == rows, "the game went on by itself"
        for key, expected in (("KP_Up", "blank"), ("KP_Home", " ".join(rows[-1].split()))):
            pressed = time_of_day(time.time())
            vlak.keys(key)

            def answer():
                return next((m for m in speechdlog.read(daemon.log) if m.client == "Orca"
                             and m.queued > pressed and m.text == expected), None)
            said = wait_for(f"Orca's flat review answering {key} with {expected!r}", answer,
                            timeout=10)
            delay = said.queued - pressed
            print(f"{key}: Orca said {expected!r} {delay * 1000:.0f} ms after the key")
            assert delay < 1.0, f"{key} answered after {delay:.2f} s"
            assert find_window("^Obrazovka$") is None, f"{key} opened vlak's own review"
        ours = [m for m in speechdlog.read(daemon.log)
                if m.client == "vlak" and m.queued > time_of_day(switched_off)]
        print(f"Orca read: {orca_said()[:8]} ...")
        assert not ours, f"vlak spoke with its voice off: {[m.text for m in ours]}"
        print("1 passed, 0 failed")
    except AssertionError:
        if vlak:
            print("screen:", [r for r in (vlak.screen() or "").split("\n") if r.strip()][-4:])
        print("Orca's last words:", [m.text for m in speechdlog.read(daemon.log)
                                     if m.client == "Orca"][-8:])
        raise
    finally:
        if vlak:
            vlak.cleanup()
        orca.stop()
        daemon.stop()


def time_of_day(stamp):
    t = time.localtime(stamp)
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + stamp % 1


if __name__ == "__main__":
    main(sys.argv[1])
