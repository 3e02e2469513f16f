"""A fast typist in the input dialog of the real vlak with the embedded voice: at the game's
first question, twenty digits are typed with their key-downs a set interval apart (40 ms down to
1 ms), sent through XTEST from this process. For each interval: how many rounds left the digits
in the box in the order typed, and the echo delay at that pace, from the last key-down to the
start of its echo at the audio server's sink (the last echo is the one heard to its end; those
before it are cut by the next key).
Run inside tests/e2e/session:
  tests/e2e/session /usr/bin/python3 bench/bench_fasttyping.py RUNDIR [ROUNDS]"""

import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from helpers import speechsink as s  # noqa: E402
from helpers.trainplayer import TrainPlayer  # noqa: E402
from helpers.vlakdriver import Vlak, box, need_session, wait_for  # noqa: E402

DIGITS = "31415926535897932384"
PACES_MS = (40, 30, 20, 10, 5, 2, 1)


def echo_onset(samples, start):
    """The start of the first sound after start that follows at least 1 ms of silence and lasts
    50 ms without such a gap: the echo heard to its end. The slivers of earlier echoes, each cut
    by the next key within a few ms, are shorter (the idle sink records exact zeros)."""
    gap = s.RATE // 1000
    quiet, onset = gap, None
    for i in range(start, len(samples)):
        if abs(samples[i]) >= 64:
            if quiet >= gap:
                onset = i
            quiet = 0
            if onset is not None and i - onset >= 50 * gap:
                return onset
        else:
            quiet += 1
            if quiet >= gap:
                onset = None
    return None


def type_digits(pace_ms):
    """Key-downs pace_ms apart, each let go halfway; returns the last key-down's time."""
    from Xlib import X, XK, display
    from Xlib.ext import xtest

    d = display.Display()
    codes = {c: d.keysym_to_keycode(XK.string_to_keysym(c)) for c in set(DIGITS)}
    last = None
    start = time.monotonic()
    for n, c in enumerate(DIGITS):
        due = start + n * pace_ms / 1000
        time.sleep(max(0.0, due - time.monotonic() - 0.002))
        while time.monotonic() < due:
            pass  # the last 2 ms spun: sleep() alone oversleeps the shortest intervals
        last = time.monotonic()
        xtest.fake_input(d, X.KeyPress, codes[c])
        d.sync()
        time.sleep(pace_ms / 2000)
        xtest.fake_input(d, X.KeyRelease, codes[c])
        d.sync()
    d.close()
    return last


def main(rundir, rounds):
    need_session()
    s.need_audio()
    vlak = s.start(rundir, sapi5=False)
    rec = s.Recorder()
    results = {}
    try:
        wait_for("the screen on the accessibility bus", vlak.screen)

        def measure(dialog):
            if results:
                return
            for pace in PACES_MS:
                in_order, delays = 0, []
                for _ in range(rounds):
                    subprocess.run(["xdotool", "windowfocus", "--sync", dialog], check=True)
                    subprocess.run(["xdotool", "key", "--delay", "40", "ctrl+a", "BackSpace"],
                                   check=True)
                    wait_for("the box emptied", lambda: box() == "", timeout=20, step=0.2)
                    time.sleep(1.2)  # the Backspace's echo ends
                    last = type_digits(pace)
                    time.sleep(1.5)
                    first = echo_onset(rec.samples(), rec.indexat(last))
                    if first is not None:
                        delays.append((rec.timeof(first) - last) * 1000)
                    got = None
                    end = time.monotonic() + 20
                    while time.monotonic() < end and got != DIGITS:
                        got = box()
                        time.sleep(0.2)
                    in_order += got == DIGITS
                results[pace] = (in_order, delays)
            subprocess.run(["xdotool", "key", "--delay", "40", "ctrl+a", "BackSpace"], check=True)

        player = TrainPlayer(vlak, hurry=True, on_dialog=measure)
        player.play(timeout=600, runs=1)
        for pace in PACES_MS:
            in_order, delays = results[pace]
            delays.sort()
            median = f"{delays[len(delays) // 2]:.1f} ms" if delays else "none found"
            print(f"{pace:2d} ms apart: 20 digits in order in {in_order} of {rounds} rounds; "
                  f"echo of the last key-down {median} "
                  f"(min {delays[0] if delays else float('nan'):.1f}, "
                  f"max {delays[-1] if delays else float('nan'):.1f})")
        vlak.close_window()
        vlak.wait_exit()
    finally:
        rec.stop()
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 5)
