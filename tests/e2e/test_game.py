"""A whole train game on the real vlak, played by keyboard and read through the accessibility
bus, reaches its grade and the ready message."""

import locale
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from helpers.trainplayer import TrainPlayer  # noqa: E402
from helpers.vlakdriver import Vlak, need_session, wait_for  # noqa: E402


def check_locale():
    """The test command runs this game under Slovak regional settings (decimal comma); make
    sure they are really in force, or a number garbled by them would go unseen."""
    wanted = os.environ.get("VLAK_TEST_LOCALE")
    if wanted:
        locale.setlocale(locale.LC_ALL, "")
        assert locale.setlocale(locale.LC_NUMERIC) == wanted, locale.setlocale(locale.LC_NUMERIC)
    return wanted


def check_whole_numbers(rows):
    """Every count the game prints is a plain whole number: digits only, nothing glued to them."""
    for row in rows:
        for number in re.findall(r"[\d,.]*\d[\d,.]*", row):
            assert re.fullmatch(r"\d+[.,]?", number), f"{number!r} in {row!r}"


def main(rundir):
    need_session()
    under = check_locale()
    # The voice is left out here, so the game runs at the pace of its sounds; speech has tests
    # of its own.
    ini = "[voice]\nvoiceallowed=0\n"
    vlak = Vlak(rundir, before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        player = TrainPlayer(vlak, wrong_runs={0})
        rows = player.play()
        assert len(player.answered) == 6, player.answered
        check_whole_numbers(rows)
        assert "Prosím přepiš" in rows, "letters typed at a question are refused"
        assert "Ňie." in " ".join(rows), "the wrong answer is told"
        assert sum(r == "správna odpoveď." for r in rows) == 5, "five correct runs"
        verdict = next(i for i, r in enumerate(rows) if r.startswith("Výborňe!"))
        assert rows[verdict + 1] == ";Na peť jázd bez ňehody si prehliadol:", rows[verdict + 1]
        miss = {"semafor.": "jeden semafor.", "závory.": "jedny závory.", "tunel.": "jeden tunel.",
                "most.": "jeden most.", "stations": "jednu stanicu.",
                "passengers": "jedenkrát cestujúcich."}
        from helpers.trainplayer import QUESTIONS
        assert rows[verdict + 2] == miss[QUESTIONS[player.answered[0][0]]], rows[verdict + 2]
        assert rows[-1] == "hotovo"
        vlak.close_window()
        assert vlak.wait_exit() == 0
        print(f"the whole game under {under or 'the inherited locale'}: every number whole")
        print("1 passed, 0 failed")
    finally:
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1])
