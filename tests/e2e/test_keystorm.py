"""10,000 random key presses into the real vlak: half into the main window during a game, half
into the input dialog at a question. The program stays alive, its screen readable over the
accessibility bus within a second, the game still moves on and answers are still taken, and
its resident memory grows by less than a tenth.
Usage: test_keystorm.py RUNDIR"""

import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers import speechfaults as f  # noqa: E402
from helpers.trainplayer import TrainPlayer  # noqa: E402
from helpers.vlakdriver import Vlak, find_window, need_session, wait_for  # noqa: E402

# Single keys and Shift with them: Ctrl and Alt would reach the menus, and Tab then space in
# the dialog would press its button that ends the program, each doing its documented job.
COMMON = (list("abcdefghijklmnopqrstuvwxyz0123456789") +
          ["shift+a", "shift+z", "comma", "period", "minus", "BackSpace", "Left", "Right",
           "Home", "End", "F2", "F3", "F5", "F6", "F7", "F8", "F9", "F11", "F12"])
MAIN = COMMON + ["space", "Up", "Down", "Return", "Escape", "F1"]
DIALOG = COMMON
PER_WINDOW = 5000
CHUNK = 250


def resident_kb(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


def storm(window, keys, rng, probe, count):
    sent = 0
    while sent < count:
        chunk = [rng.choice(keys) for _ in range(min(CHUNK, count - sent))]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "key", "--delay", "1", *chunk], check=True)
        sent += len(chunk)
        probe.read()
    close_review()
    return sent


def close_review():
    """A lone Up or Down of the storm opens the screen review (its title is the catalog's
    "Screen", Czech by default); Escape closes it, as a player would, so the game can go on."""
    for _ in range(10):
        review = find_window("^Obrazovka$")
        if not review:
            return
        subprocess.run(["xdotool", "windowfocus", "--sync", review], check=False)
        subprocess.run(["xdotool", "key", "Escape"], check=False)
        time.sleep(0.3)
    raise AssertionError("the screen review does not close")


def main(rundir):
    need_session()
    rng = random.Random(int(os.environ.get("VLAK_STORM_SEED", "1414")))
    ini = "[voice]\nvoiceallowed=0\n"
    vlak = Vlak(rundir, before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        probe = f.ScreenProbe(vlak)
        vlak.screen = probe.read
        vlak.keys("ctrl+s")
        wait_for("the opening", lambda: "Hra, vlak;" in probe.read(), timeout=30)
        vlak.keys("space")
        wait_for("the departure", lambda: "Vlak odchádza" in probe.read(), timeout=30)
        before = resident_kb(vlak.process.pid)
        sent = storm(vlak.window, MAIN, rng, probe, PER_WINDOW)
        in_dialog = []

        def dialog_storm(dialog):
            if not in_dialog:
                in_dialog.append(storm(dialog, DIALOG, rng, probe, PER_WINDOW))
                # What the storm typed is cleared; the player's answer goes in alone.
                subprocess.run(["xdotool", "key", "ctrl+a", "BackSpace"], check=True)

        # Keys of the storm still queued in the program when close_review looked can open a
        # review later; the player closes it as a player who hears it open would.
        player = TrainPlayer(vlak, hurry=True, on_dialog=dialog_storm, close_reviews=True)
        player.play(timeout=300, runs=1)
        assert in_dialog, "the input dialog was reached"
        def departures(rows):
            return sum(r.startswith("Vlak odchádza") for r in rows)

        runs = departures(player._read())

        def moved_on():
            # The answer taken as right, and the next run departing at a space.
            rows = player._read()
            if "správna odpoveď." in rows and departures(rows) > runs:
                return True
            vlak.keys("space")
            return False

        try:
            wait_for("the game moving on after the answer", moved_on, timeout=60, step=0.3)
        except AssertionError:
            print("\n".join(player.follow.written()[-8:]))
            vlak.diagnose()
            raise
        after = resident_kb(vlak.process.pid)
        assert vlak.process.poll() is None, "alive"
        growth = (after - before) / before
        assert growth < 0.10, f"resident memory grew by {growth * 100:.1f} %"
        vlak.close_window()
        assert vlak.wait_exit() == 0
        print(f"{sent} keys into the main window during a game, {in_dialog[0]} into the input "
              f"dialog: alive, {probe.reads} screen reads (slowest {probe.slowest * 1000:.0f} ms),"
              f" game moved on, resident memory {before} -> {after} kB ({growth * 100:+.1f} %),"
              f" {player.reviews_closed} late screen reviews closed")
        print("1 passed, 0 failed")
    finally:
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1])
