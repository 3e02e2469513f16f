"""A whole train game on the real vlak while the speech service or the audio server fails: a
daemon's socket that never answers at start, a daemon that falls silent, is stopped or is
killed in the middle of the game, the audio server killed in the middle of the game, and no
audio server and no daemon at all. In every case the screen stays readable over the
accessibility bus within a second, the game reaches its verdict, and the window's close ends
the process with code 0; a lost daemon is told once.
Usage: test_speechfaults.py CASE RUNDIR"""

import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
import speechfaults as f  # noqa: E402
from trainplayer import TrainPlayer  # noqa: E402
from vlakdriver import SKIP, Vlak, need_session  # noqa: E402

NOTICES = ("Systémový hlas neodpovídá", "Systémový hlas neodpovedá",
           "The system voice does not answer")


class Case:
    """What a case sets up before the start (the settings, the environment) and does to the
    service once the first run's question is answered."""
    sapi5 = True
    told = True  # the lost daemon must be told

    def __init__(self, folder):
        self.folder = folder
        self.env = {}

    def fault(self):
        pass

    def close(self):
        pass


class StuckAtStart(Case):
    def __init__(self, folder):
        super().__init__(folder)
        self.stuck = f.StuckSocket(os.path.join(folder, "stuck.sock"))
        self.env["SPEECHD_ADDRESS"] = self.stuck.address()

    def close(self):
        self.stuck.close()


class WithDaemon(Case):
    def __init__(self, folder):
        super().__init__(folder)
        self.daemon = f.Daemon(folder)
        self.env["SPEECHD_ADDRESS"] = self.daemon.address()

    def close(self):
        self.daemon.stop()
        for pid in f.spawned_daemons(self.folder):  # one the program started after the loss
            os.kill(pid, signal.SIGKILL)


class SilentMidGame(WithDaemon):
    def __init__(self, folder):
        super().__init__(folder)
        self.relay = f.SilencingRelay(os.path.join(folder, "relay.sock"), self.daemon.socket)
        self.env["SPEECHD_ADDRESS"] = self.relay.address()

    def fault(self):
        self.relay.silence()

    def close(self):
        self.relay.close()
        super().close()


class Stopped(WithDaemon):
    def fault(self):
        self.daemon.signal(signal.SIGSTOP)


class Killed(WithDaemon):
    def fault(self):
        self.daemon.signal(signal.SIGKILL)


class PulseKilled(Case):
    sapi5 = False  # the embedded voice and the sounds, both on the killed server
    told = False

    def __init__(self, folder):
        super().__init__(folder)
        self.pulse = f.PulseServer(folder)
        self.env.update({"PULSE_SERVER": self.pulse.server(), "ALSOFT_DRIVERS": "pulse"})

    def fault(self):
        self.pulse.kill()

    def close(self):
        self.pulse.kill()


class Nothing(Case):
    """No audio server, and the daemon the program may start finds none either."""
    told = None  # a daemon started this way may answer and speak nowhere: nothing to tell

    def __init__(self, folder):
        super().__init__(folder)
        self.env.update({"PULSE_SERVER": "unix:" + os.path.join(folder, "no-pulse.sock"),
                         "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(folder, "none.sock")})

    def close(self):
        for pid in f.spawned_daemons(self.folder):
            os.kill(pid, signal.SIGKILL)


CASES = {"stuckatstart": StuckAtStart, "silentmidgame": SilentMidGame, "stopped": Stopped,
         "killed": Killed, "pulsekilled": PulseKilled, "nothing": Nothing}


def main(name, rundir):
    need_session()
    if issubclass(CASES[name], WithDaemon) and not shutil.which("speech-dispatcher"):
        print("no speech-dispatcher")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="vlak-faults-") as folder:
        case = CASES[name](folder)
        errors = open(os.path.join(folder, "vlak.err"), "w+")
        ini = "[voice]\nvoiceallowed=1\nsapi5=%d\n" % (1 if case.sapi5 else 0)
        vlak = None
        try:
            began = time.monotonic()
            vlak = Vlak(rundir, env=case.env, stderr=errors,
                        before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
            probe = f.ScreenProbe(vlak)
            shown = time.monotonic() - began
            assert shown < 8, f"the window took {shown:.1f} s"
            vlak.screen = probe.read  # every read of the game below must come within a second

            def log(message):
                print(message, flush=True)
                if message.startswith("run 1:"):
                    case.fault()
                    probe.read()

            player = TrainPlayer(vlak, log=log, hurry=True)
            rows = player.play(timeout=400)
            assert len(player.answered) == 5, player.answered
            assert "Všetkých peť jázd si absolvoval bez ňehody." in rows, "the verdict"
            assert rows[-1] == "hotovo", rows[-5:]
            vlak.close_window()
            assert vlak.wait_exit() == 0
            errors.seek(0)
            said = sum(errors.read().count(n) for n in NOTICES)
            if case.told is not None:
                assert said == (1 if case.told else 0), f"the loss told {said} times"
            else:
                assert said <= 1, f"the loss told {said} times"
            print(f"{name}: window in {shown:.1f} s, {probe.reads} screen reads, slowest "
                  f"{probe.slowest * 1000:.0f} ms, verdict reached, exit 0, told {said}x")
            print("1 passed, 0 failed")
        finally:
            if vlak:
                vlak.cleanup()
            case.close()
            errors.close()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
