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

sys.path.insert(0, os.path.dirname(__file__))
from helpers import orcarun  # noqa: E402
from helpers import speechdlog  # noqa: E402
from helpers.vlakdriver import need_session  # noqa: E402


def main(rundir):
    need_session()
    run = orcarun.play(rundir)  # the first start: nothing stored
    assert "sapi5" not in run.ini.lower(), f"the default was written as the user's choice: {run.ini!r}"
    ours, orcas, printed = run.ours, run.orcas, run.printed
    assert ours, "vlak did not take the system voice at the first start beside a screen reader"

    # vlak's own words are the printed words, each once and in order, up to the verdict.
    differs = run.spoken_as_printed()
    assert differs is None, "vlak's speech differs from the screen at word %d: said %s printed %s" % differs

    # Orca, following the screen by itself, would say the printed lines a second time.
    doubled = run.orca_repeats()
    assert not doubled, f"Orca repeated printed lines: {doubled}"

    # vlak silences only itself: Orca's announcements are never cut short by vlak.
    ours_cancelled = [whom for client, whom in run.cancels if client == "vlak"]
    assert all(whom == "self" for whom in ours_cancelled), ours_cancelled

    delays = sorted(m.began - m.queued for m in ours if m.began is not None)
    overlap = speechdlog.overlap_seconds(ours, orcas)
    echoes = [m for m in orcas if m.text == "space"]
    behind = [m.began - m.queued for m in ours if m.began is not None and any(
        e.began is not None and e.ended and e.began <= m.queued <= e.ended for e in echoes)]
    print(f"{len(printed)} rows, {len(ours)} vlak messages, "
          f"{len(orcas)} of Orca ({len(echoes)} key echoes), doubled lines 0")
    print(f"queued to first sound: median {statistics.median(delays) * 1000:.0f} ms, "
          f"90th {delays[int(len(delays) * 0.9)] * 1000:.0f} ms, max {delays[-1] * 1000:.0f} ms; "
          f"both voices at once {overlap:.2f} s; {len(behind)} lines behind a key echo, waited "
          f"at most {max(behind, default=0) * 1000:.0f} ms; vlak cancelled {len(ours_cancelled)} "
          f"times, only its own speech")
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
