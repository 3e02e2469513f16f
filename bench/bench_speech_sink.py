"""Speech latencies of the real vlak at the audio server's sink, for the embedded engine and for
speech-dispatcher: key-to-silence (a key held down during a long print until the recording goes
quiet) and print-to-first-audio: then a space ends the game's key wait at its release, and the
game's next step prints a sentence at once (product sounds are off, so its whistle takes no
time); the first audible sample after the release bounds the print's latency from above by the
key's delivery.
Ctrl+S to first audio is printed too: it adds the run's start and the voice's preparation.
Each figure is measured from quiet at the sink; a key that lands in a pause between words is
not counted (the count n says how many rounds gave a figure).
Last, the daemon's own cancel-to-silence floor, measured with a bare client of its protocol.
Run inside tests/e2e/session:
  tests/e2e/session /usr/bin/python3 bench/bench_speech_sink.py RUNDIR [ROUNDS]"""

import os
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from helpers import speechsink as s  # noqa: E402
from helpers.vlakdriver import need_session  # noqa: E402


# The recording places a sample no earlier than it was played, so a search for the sound's
# start or end begins this much before the moment asked for (the sink was quiet before it) and
# every delay found is a real one, bounded from above by the recording's own delivery.
SLACK = s.RATE // 10


def silenced_after(rec, samples, moment):
    """From moment to the last audible sample before 300 ms of quiet; None when the sound had
    already stopped by itself (the key landed in a pause between words)."""
    end = s.last_audible_before_quiet(samples, max(0, rec.indexat(moment) - SLACK), 300)
    if end is None:
        return None
    delay = rec.timeof(end) - moment
    return delay if delay > 0 else None


def sounded_after(rec, samples, moment):
    """From moment to the first audible sample; None when a sound began before it (something
    else was heard, not what moment started)."""
    first = s.first_audible(samples, max(0, rec.indexat(moment) - SLACK))
    if first is None:
        return None
    delay = rec.timeof(first) - moment
    return delay if delay > 0 else None


def round_once(rundir, sapi5):
    rec = s.Recorder()
    vlak = s.start(rundir, sapi5)
    try:
        # Every figure starts from quiet (the greeting, or the daemon still finishing the
        # previous round, would otherwise count as this round's sound) and is placed on one
        # clock with the recording, so none can come out below zero.
        s.wait_quiet(rec, quiet_ms=1000)
        typed = time.monotonic()
        s.to_the_long_print(vlak, rec)
        samples = rec.samples()
        onset = sounded_after(rec, samples, typed)
        subprocess.run(["xdotool", "windowfocus", "--sync", vlak.window], check=True)
        s.wait_until_speaking(rec)
        pressed = s.xtest_key("x", True)
        time.sleep(0.8)
        samples = rec.samples()
        silence = silenced_after(rec, rec.samples(), pressed)
        s.xtest_key("x", False)
        s.wait_quiet(rec)
        s.xtest_key("space", True)
        time.sleep(0.05)
        released = s.xtest_key("space", False)
        time.sleep(0.8)
        samples = rec.samples()
        printed = sounded_after(rec, samples, released)
        vlak.close_window()
        vlak.wait_exit()
        return silence, printed, onset
    finally:
        rec.stop()
        vlak.cleanup()


def series(rundir, rounds, sapi5, label):
    results = [round_once(rundir, sapi5) for _ in range(rounds)]
    s.report(f"{label}: key to silence", [r[0] for r in results])
    s.report(f"{label}: print to first audio", [r[1] for r in results])
    s.report(f"{label}: Ctrl+S to first audio", [r[2] for r in results])


def ssip(sock, command):
    sock.sendall(command.encode("utf-8") + b"\r\n")
    reply = b""
    while True:
        reply += sock.recv(4096)
        lines = reply.split(b"\r\n")
        # The last line of a reply has a space after its code; earlier ones a dash.
        if any(len(l) > 3 and l[3:4] == b" " for l in lines):
            return reply


def daemon_alone(rounds):
    """The daemon's own floor: a bare SSIP client speaks a long sentence and cancels it; the
    time from the cancel to silence at the sink is what no client of the daemon can beat."""
    path = s.speechd_socket()
    rec = s.Recorder()
    delays = []
    try:
        with socket.socket(socket.AF_UNIX) as sock:
            sock.connect(path)
            ssip(sock, "SET SELF CLIENT_NAME bench:floor:main")
            for _ in range(rounds):
                ssip(sock, "SPEAK")
                ssip(sock, "This is a long sentence that goes on for a good while, so that it "
                           "is cut off well before its end.\r\n.")
                time.sleep(0.5)
                s.wait_until_speaking(rec)
                cancelled = time.monotonic()
                ssip(sock, "CANCEL SELF")
                time.sleep(0.8)
                delays.append(silenced_after(rec, rec.samples(), cancelled))
                s.wait_quiet(rec)
    finally:
        rec.stop()
    s.report("speech-dispatcher alone: cancel to silence", delays)


def main(rundir, rounds):
    need_session()
    s.need_audio()
    subprocess.run(["xset", "r", "off"], check=True)
    try:
        series(rundir, rounds, False, "embedded engine")
        with tempfile.TemporaryDirectory() as folder:
            daemon = s.start_speechd(folder)
            try:
                series(rundir, rounds, True, "speech-dispatcher")
                daemon_alone(rounds)
            finally:
                s.stop_speechd(daemon)
    finally:
        subprocess.run(["xset", "r", "on"])


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 7)
