"""Time from the speech-dispatcher daemon going silent to the real vlak speaking again with its
embedded engine. The system voice is chosen; the daemon is one of our own, speaking into an
audio server of its own, so the session's sink hears only vlak's own engine (product sounds are
off). Ctrl+S starts the game; while the daemon speaks the opening it is stopped with SIGSTOP
(or the relay in front of it falls silent), and the first audible sample at the session's sink
after that moment ends the measurement.
Run inside tests/e2e/session:
  tests/e2e/session /usr/bin/python3 bench/bench_speechdloss.py RUNDIR [ROUNDS]"""

import os
import signal
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from helpers import speechfaults as f  # noqa: E402
from helpers import speechsink as s  # noqa: E402
from helpers.vlakdriver import need_session, wait_for  # noqa: E402


def round_once(rundir, how):
    with tempfile.TemporaryDirectory(prefix="vlak-bench-") as folder:
        pulse = f.PulseServer(folder)
        daemon = f.Daemon(folder, env={"PULSE_SERVER": pulse.server()})
        relay = f.Relay(os.path.join(folder, "relay.sock"), daemon.socket)
        rec = s.Recorder()
        vlak = s.start(rundir, sapi5=True, env={"SPEECHD_ADDRESS": relay.address()})
        try:
            vlak.keys("ctrl+s")
            wait_for("the opening on the screen",
                     lambda: (t := vlak.screen()) is not None and "Hra, vlak;" in t, timeout=30)
            time.sleep(0.3)  # the daemon is speaking the offer of the rules
            samples = rec.samples()
            assert s.first_audible(samples, 0) is None, "only the daemon has spoken so far"
            silent = time.monotonic()
            if how == "stopped":
                daemon.signal(signal.SIGSTOP)
            else:
                relay.hold()
            wait_for("the embedded engine", lambda: s.first_audible(
                rec.samples(), rec.indexat(silent)) is not None, timeout=10, step=0.01)
            first = s.first_audible(rec.samples(), rec.indexat(silent))
            return rec.timeof(first) - silent
        finally:
            vlak.cleanup()
            rec.stop()
            relay.close()
            daemon.stop()
            pulse.kill()
            for pid in f.spawned_daemons(folder):
                os.kill(pid, signal.SIGKILL)


def main(rundir, rounds=3):
    need_session()
    s.need_audio()
    for how in ("stopped", "silent socket"):
        times = [round_once(rundir, how) for _ in range(rounds)]
        print(f"daemon {how} -> embedded engine heard: median {statistics.median(times) * 1000:.0f}"
              f" ms, max {max(times) * 1000:.0f} ms over {rounds} rounds")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 3)
