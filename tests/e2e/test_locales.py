"""Regional settings that the program does not expect: a locale that is not installed, and one
whose decimal separator is not a plain comma or full stop. The program starts, plays and prints
its counts as plain whole numbers."""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from helpers.vlakdriver import Vlak, need_session, wait_for  # noqa: E402

DEPARTURE = re.compile(r"Vlak odchádza\. Je v ňom\s+(\S+)\s+cestujúcich\.")


def departs_with_a_whole_number(rundir, name):
    ini = "[voice]\nvoiceallowed=0\n"
    environment = {"LANG": name, "LC_ALL": name}
    vlak = Vlak(rundir, env=environment,
                before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        vlak.keys("ctrl+s")
        wait_for("the game's opening", lambda: "medzerník." in (vlak.screen() or ""), timeout=30)
        vlak.keys("space")
        found = wait_for("the departure", lambda: DEPARTURE.search(vlak.screen() or ""), timeout=30)
        assert re.fullmatch(r"\d+", found.group(1)), f"{name}: {found.group(0)!r}"
        vlak.close_window()
        assert vlak.wait_exit() == 0
        print(f"{name}: {found.group(0)}")
    finally:
        vlak.cleanup()


def main(rundir):
    need_session()
    locpath = os.environ.get("LOCPATH", "")
    # ps_AF writes U+066B as its decimal separator; the test command compiles it into LOCPATH.
    assert os.path.exists(os.path.join(locpath, "ps_AF.UTF-8", "LC_NUMERIC")), "LOCPATH lacks ps_AF"
    cases = ["ps_AF.UTF-8", "xx_XX.UTF-8"]
    for name in cases:
        departs_with_a_whole_number(rundir, name)
    print(f"{len(cases)} passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
