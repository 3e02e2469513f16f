"""The braille keyboard on the real vlak: switched on with Ctrl+B (a rising pair of tones,
recorded from the audio server, and stored at once) and off (a falling pair), the game's waits
answered with chords sent as real X key events, the screen read through the accessibility bus."""

import array
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers.screenfollower import ScreenFollower  # noqa: E402
from helpers.recording import RATE, Recording  # noqa: E402
from helpers.vlakdriver import SKIP, Vlak, chord, need_session, wait_for  # noqa: E402

OPENING = "inak napíš medzerník."
RULES = "Pravidlá"
AGAIN = "chceš zopakovať pravidlá?"
DEPARTURE = "Vlak odchádza."


def pitch_step(samples):
    """How the pitch of the second 50 ms tone of a pair compares with the first: the ratio of
    their zero-crossing rates (the same wave plays both, so crossings go with frequency). Each
    tone's rate is the median over 10 ms windows of its part of the sound, the first from the
    sound's start and the second back from its end, so a late second tone or a dropout of the
    sound server on a busy machine does not mix the two."""
    peak = max(abs(s) for s in samples)
    assert peak > 1000, "no tones recorded"
    onset = next(i for i, s in enumerate(samples) if abs(s) > peak * 0.1)
    end = len(samples) - next(i for i, s in enumerate(reversed(samples)) if abs(s) > peak * 0.1)
    ms = RATE // 1000
    assert end - onset > 80 * ms, f"the pair lasted {(end - onset) / ms:.0f} ms"

    def rate(first, last):
        windows = []
        for at in range(first, last - 10 * ms + 1, 5 * ms):
            part = samples[at:at + 10 * ms]
            if max(abs(s) for s in part) > peak * 0.5:
                windows.append(sum((a < 0) != (b < 0) for a, b in zip(part, part[1:])))
        assert windows, "a tone of the pair is missing"
        return statistics.median(windows)

    return rate(end - 45 * ms, end - 5 * ms) / rate(onset + 5 * ms, onset + 45 * ms)


def switch_recorded(vlak, work):
    """Ctrl+B with the audio server recorded; returns the pitch step of the tone pair."""
    recording = Recording(work)
    time.sleep(0.1)
    vlak.keys("ctrl+b")

    def recorded():
        with open(recording.raw, "rb") as f:
            data = f.read()
        return array.array("h", data[: len(data) // 2 * 2])

    def pair_over():
        # On a busy machine the pair may start late: the recording goes on until the tones
        # have sounded and 200 ms of quiet followed them.
        samples = recorded()
        loud = [i for i in range(0, len(samples), RATE // 1000) if abs(samples[i]) > 1000]
        return loud and len(samples) - loud[-1] > RATE // 5

    wait_for("the tone pair and the quiet after it", pair_over, timeout=10)
    recording.stop(os.path.join(work, "tones.wav"))
    return pitch_step(recorded())


def main(rundir):
    need_session()
    if subprocess.run(["pactl", "info"], capture_output=True).returncode != 0:
        print("no PulseAudio server: run inside tests/e2e/session")
        sys.exit(SKIP)
    ini = "[voice]\nvoiceallowed=0\n"
    vlak = Vlak(rundir, env={"ALSOFT_DRIVERS": "pulse"},
                before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    work = tempfile.mkdtemp(prefix="vlak-rec-")
    follow = ScreenFollower()

    def rows():
        text = vlak.screen()
        if text is not None:
            follow.update(text)
        return follow.written()

    def stored(value):
        with open(vlak.path("vlak.ini"), encoding="latin-1") as f:
            return f"braillekeys={value}" in f.read()

    try:
        wait_for("the screen on the accessibility bus", vlak.screen)
        def pair(value, step, tolerance):
            """The pitch step heard when the switch goes to value. The audio server of a test
            desktop now and then mangles a few milliseconds of a pair (seen as a stray piece
            of the other tone): a pair is tried up to three times, and every try is printed,
            so that a switch that always sounds wrong still fails and a rare glitch shows."""
            tries = []
            for attempt in range(3):
                if attempt:  # back to the other state, unmeasured
                    vlak.keys("ctrl+b")
                    wait_for("the switch back", lambda: stored(1 - value))
                    time.sleep(0.5)
                try:
                    tries.append(switch_recorded(vlak, work))
                except AssertionError as e:
                    tries.append(str(e))
                wait_for(f"the braille keyboard stored as {value}", lambda: stored(value))
                if isinstance(tries[-1], float) and abs(tries[-1] - step) < tolerance:
                    break
            print(f"pitch step switching to {value}: {tries}")
            assert isinstance(tries[-1], float) and abs(tries[-1] - step) < tolerance, tries
            return tries[-1]

        # Notes 400 then 600 on switching on, 600 then 400 on switching off.
        pair(1, 1.5, 0.08)
        pair(0, 1 / 1.5, 0.05)
        vlak.keys("ctrl+b")
        wait_for("the braille keyboard stored as on", lambda: stored(1))
        vlak.keys("ctrl+s")
        wait_for("the opening", lambda: any(r.endswith(OPENING) for r in rows()), timeout=60)

        # In braille mode the letter key a is no chord, and F with D is "b": the game takes
        # neither and goes on waiting.
        vlak.keys("a")
        chord(vlak, "f", "d")
        time.sleep(2)
        assert not any(r.startswith((RULES, DEPARTURE)) for r in rows()), rows()[-3:]

        chord(vlak, "f")  # dot 1: "a", the rules
        wait_for("the rules", lambda: any(r.startswith(AGAIN) for r in rows()), timeout=180)
        assert any(r.startswith(RULES) for r in rows()), rows()
        chord(vlak, "space")  # the space chord: no repeat, the journey begins
        wait_for("the departure", lambda: any(r.startswith(DEPARTURE) for r in rows()),
                 timeout=60)
        vlak.close_window()
        assert vlak.wait_exit() == 0
        print("the braille keyboard answered the opening and the rules with chords")
        print("1 passed, 0 failed")
    finally:
        vlak.cleanup()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main(sys.argv[1])
