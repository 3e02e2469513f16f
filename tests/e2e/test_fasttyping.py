"""A fast typist at the real vlak with the built-in voice on. At the game's first question keys
come 40, 30 and 20 ms apart, each one echoed while the next arrives: digits with a Backspace in
the middle, then twenty digits at 10 ms; the input dialog holds what was typed, in the order
typed, and the answer typed as quickly is taken as right. Then the same with the braille
keyboard on: chords in quick succession, a Backspace between them, and the answer chorded.
Usage: test_fasttyping.py RUNDIR"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from helpers.trainplayer import TrainPlayer  # noqa: E402
from helpers.vlakdriver import Vlak, box, need_session, wait_for  # noqa: E402

# The six dot keys, dots 1 to 6, and the braille cells typed here.
DOTS = {1: "f", 2: "d", 3: "s", 4: "j", 5: "k", 6: "l"}
NUMBER_SIGN = (3, 4, 5, 6)
# The digits 1 to 0 are the letters a to j behind the number sign.
DIGIT_CELLS = {"1": (1,), "2": (1, 2), "3": (1, 4), "4": (1, 4, 5), "5": (1, 5),
               "6": (1, 2, 4), "7": (1, 2, 4, 5), "8": (1, 2, 5), "9": (2, 4), "0": (2, 4, 5)}
TWENTY = "31415926535897932384"


def expect_box(text, what):
    last = []

    def holds():
        last[:] = [box()]
        return last[0] == text

    try:
        wait_for(what, holds, timeout=20, step=0.2)
    except AssertionError:
        raise AssertionError(f"{what}: the box holds {last[0]!r}, typed {text!r}") from None


def keys(dialog, names, delay):
    subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
    subprocess.run(["xdotool", "key", "--delay", str(delay), *names], check=True)


def clear(dialog):
    keys(dialog, ["ctrl+a", "BackSpace"], 40)
    expect_box("", "the box emptied")


def chord_steps(cell, delay_ms):
    """xdotool steps that press a cell's dot keys together and let them go, delay_ms apart."""
    pause = ["sleep", str(delay_ms / 1000)]
    steps = []
    for dot in cell:
        steps += ["keydown", DOTS[dot]] + pause
    for dot in cell:
        steps += ["keyup", DOTS[dot]] + pause
    return steps


def chorded(cells, delay_ms):
    steps = [s for cell in cells for s in chord_steps(cell, delay_ms)]
    subprocess.run(["xdotool", *steps], check=True)


def chord_number(text, delay_ms=20):
    chorded([NUMBER_SIGN] + [DIGIT_CELLS[d] for d in text], delay_ms)


def play_to_the_answer(rundir, braille, at_question, type_answer=None):
    ini = "[voice]\nvoiceallowed=1\nSAPI5=0\n[keyboard]\nbraillekeys=%d\n" % braille
    vlak = Vlak(rundir, env={"ALSOFT_DRIVERS": "pulse"},
                before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        player = TrainPlayer(vlak, hurry=True, on_dialog=at_question, type_answer=type_answer)
        player.play(timeout=400, runs=1)
        (question, right, typed), = player.answered
        wait_for("the answer taken as right",
                 lambda: "správna odpoveď." in player._read(), timeout=30, step=0.3)
        print(f"{'braille' if braille else 'keyboard'}: {question} {typed} taken as right")
        vlak.close_window()
        assert vlak.wait_exit() == 0
    finally:
        vlak.cleanup()


def main(rundir):
    need_session()
    done = []

    def keyboard_question(dialog):
        if done:
            return
        clear(dialog)  # a hurried space may have reached the dialog as it opened
        for delay in (40, 30, 20):
            keys(dialog, ["1", "2", "BackSpace", "3", "Left", "Delete", "4"], delay)
            expect_box("14", f"digits, Backspace and Delete {delay} ms apart")
            clear(dialog)
        keys(dialog, list(TWENTY), 10)
        expect_box(TWENTY, "twenty digits 10 ms apart")
        clear(dialog)
        done.append(True)

    play_to_the_answer(rundir, 0, keyboard_question)

    def braille_question(dialog):
        if len(done) > 1:
            return
        clear(dialog)
        for delay in (40, 20):
            chorded([NUMBER_SIGN, DIGIT_CELLS["1"], DIGIT_CELLS["2"]], delay)
            keys(dialog, ["BackSpace"], delay)
            chorded([DIGIT_CELLS["3"], DIGIT_CELLS["4"]], delay)
            expect_box("134", f"chords and a Backspace {delay} ms apart")
            clear(dialog)
        done.append(True)

    play_to_the_answer(rundir, 1, braille_question, type_answer=chord_number)
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1])
