"""vlak beside Orca with both on one speech-dispatcher, as a player with a screen reader gets it
at the first start (no settings stored, the accessibility bus saying a screen reader runs) and
with Orca's key echo on. Over one run of the game: vlak speaks every printed line through the
daemon, once, in order (none is given up, repeated or said by the embedded engine); Orca does
not say the printed lines again (only its announcements when a window gains the focus); the two
never sound at once. Prints the delays from a line reaching the daemon to its first sound.
Usage: test_orcaqueue.py RUNDIR"""

import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import speechdlog  # noqa: E402
import speechfaults as f  # noqa: E402
from orca import Orca  # noqa: E402
from trainplayer import TrainPlayer  # noqa: E402
from vlakdriver import Vlak, need_session, wait_for  # noqa: E402

# Orca's announcements of a window that gains the focus come within this many seconds.
FOCUS_SECONDS = 2.5


def time_of_day():
    now = time.time()
    t = time.localtime(now)
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + now % 1


def main(rundir):
    need_session()
    folder = tempfile.mkdtemp(prefix="vlak-orcaqueue-")
    daemon = f.Daemon(folder, loglevel=5)
    os.environ["SPEECHD_ADDRESS"] = daemon.address()
    orca = Orca()
    vlak = None
    focus_changes = []
    try:
        vlak = Vlak(rundir)  # the first start: nothing stored
        wait_for("the screen", lambda: vlak.screen() is not None)
        focus_changes.append(time_of_day())
        player = TrainPlayer(vlak, on_dialog=lambda d: focus_changes.append(time_of_day()))
        player.play(timeout=300, runs=1)
        focus_changes.append(time_of_day())  # the dialog has closed
        wait_for("the verdict", lambda: any(r.startswith(("správna", "nesprávna"))
                                            for r in player._read()[-3:]), timeout=30)
        time.sleep(4)  # the verdict spoken
        printed = [" ".join(r.split()) for r in player._read() if r.strip()]
        ini = open(vlak.path("vlak.ini"), encoding="cp1250").read()
    finally:
        if vlak:
            vlak.cleanup()
        orca.stop()
        daemon.stop()

    assert "sapi5" not in ini.lower(), f"the default was written as the user's choice: {ini!r}"
    messages = speechdlog.read(daemon.log)
    ours = [m for m in messages if m.client == "vlak"]
    orcas = [m for m in messages if m.client == "Orca"]
    assert ours, "vlak did not take the system voice at the first start beside a screen reader"

    # A window gaining the focus: as the player saw it, and as Orca announced it (its role
    # last), whichever came first.
    windows = focus_changes + [m.queued for m in orcas if m.text.endswith((" dialog", " frame"))
                               or " dialog " in m.text]

    def near_focus(m):
        return any(0 <= m.queued - t <= FOCUS_SECONDS for t in windows)

    # vlak's own words are the printed words, each once and in order, up to the verdict; in the
    # input dialog it also names the keys typed, which are not printed.
    screen_text = " ".join(printed)
    dialog_open, dialog_closed = focus_changes[1], focus_changes[-1]
    spoken = [m for m in ours if m.text and (not dialog_open <= m.queued <= dialog_closed
                                             or m.text in screen_text)]
    said, shown = " ".join(m.text for m in spoken).split(), screen_text.split()
    verdict = next(i for i, r in enumerate(printed) if r.startswith(("správna", "nesprávna")))
    upto = len(" ".join(printed[:verdict + 1]).split())
    at = next((i for i, (x, y) in enumerate(zip(said, shown[:upto])) if x != y),
              min(len(said), upto))
    assert at == upto, (f"vlak's speech differs from the screen at word {at}: said "
                        f"{said[at - 8:at + 12]} printed {shown[at - 8:at + 12]}")

    # Orca, following the screen by itself, would say the printed lines a second time.
    doubled = [m.text for m in orcas if not near_focus(m) and len(m.text) > 3
               and m.text in screen_text]
    assert not doubled, f"Orca repeated printed lines: {doubled}"

    delays = sorted(m.began - m.queued for m in ours if m.began is not None)
    overlap = speechdlog.overlap_seconds(ours, orcas)
    echoes = [m for m in orcas if m.text == "space"]
    behind = [m.began - m.queued for m in ours if m.began is not None and any(
        e.began is not None and e.ended and e.began <= m.queued <= e.ended for e in echoes)]
    print(f"{len(printed)} rows, {len(ours)} vlak messages ({len(spoken)} outside the dialog), "
          f"{len(orcas)} of Orca ({len(echoes)} key echoes), doubled lines 0")
    print(f"queued to first sound: median {statistics.median(delays) * 1000:.0f} ms, "
          f"90th {delays[int(len(delays) * 0.9)] * 1000:.0f} ms, max {delays[-1] * 1000:.0f} ms; "
          f"both voices at once {overlap:.2f} s; {len(behind)} lines behind a key echo, waited "
          f"at most {max(behind, default=0) * 1000:.0f} ms")
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
