"""Orca starting and then dying in the middle of a game, vlak on speech-dispatcher (the stored
choice): vlak keeps playing and speaking; every printed line is said once, in order, through the
daemon, before, during and after Orca's stay (none lost to the embedded engine, none doubled).
Usage: test_orcavisit.py RUNDIR"""

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from helpers import orcarun  # noqa: E402
from helpers.vlakdriver import need_session  # noqa: E402


def prepare(folder):
    with open(os.path.join(folder, "vlak.ini"), "w") as ini:
        ini.write("[voice]\nvoiceallowed=1\nSAPI5=1\n[sounds]\nzumirasounds=0\n")


def main(rundir):
    need_session()
    run = orcarun.play(rundir, prepare=prepare, visiting=(4, 15))
    assert run.ours, "vlak did not speak through the daemon"
    assert run.orcas, "Orca did not come"
    differs = run.spoken_as_printed()
    assert differs is None, "vlak's speech differs from the screen at word %d: said %s printed %s" % differs
    assert all(whom == "self" for client, whom in run.cancels if client == "vlak")
    print(f"{len(run.printed)} rows, {len(run.ours)} vlak messages, {len(run.orcas)} of Orca "
          f"during its stay; every printed word said once")
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
