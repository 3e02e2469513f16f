"""The real vlak while the speech service or the audio server fails. The screen must stay
readable over the accessibility bus within a second throughout, and the window's close must end
the process with code 0.
  untouched  a daemon socket that accepts and never answers, at the default address: starts
             with the embedded voice, with the voice off and with no settings file show the
             window at once and never connect to it
  midgame    the system voice chosen, one whole game: the daemon stuck at start, then back;
             stuck in the middle of the game, then back; stopped (SIGSTOP) and continued;
             killed, and the audio server killed with it. The game reaches its verdict and a
             lost daemon is told in the interface language.
  noservices no audio server and no daemon at all, the system voice chosen: the program
             starts the daemon itself, which finds no audio either; the first run is played
             through.
Usage: test_speechfaults.py CASE RUNDIR"""

import os
import shutil
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers import speechfaults as f  # noqa: E402
from helpers.trainplayer import TrainPlayer  # noqa: E402
from helpers.vlakdriver import SKIP, Vlak, need_session, wait_for  # noqa: E402

NOTICE = "Systémový hlas neodpovídá, mluví vestavěný hlas."  # Czech, the default language


def settings(text):
    def write(folder):
        if text is not None:
            with open(os.path.join(folder, "vlak.ini"), "w") as out:
                out.write(text)
    return write


def started(rundir, folder, ini, env):
    """The program started with ini and env, its stderr kept; its screen, read within a second
    from now on, and the seconds its window took."""
    errors = open(os.path.join(folder, "vlak.err"), "w+")
    began = time.monotonic()
    vlak = Vlak(rundir, env=env, stderr=errors, before_start=settings(ini))
    probe = f.ScreenProbe(vlak)
    shown = time.monotonic() - began
    vlak.screen = probe.read
    vlak.errors = errors
    return vlak, probe, shown


def notices(vlak):
    vlak.errors.seek(0)
    return vlak.errors.read().count(NOTICE)


def closes(vlak):
    vlak.close_window()
    assert vlak.wait_exit() == 0


def untouched(rundir, folder):
    # The default address: a socket of the user's runtime folder.
    runtime = os.path.join(folder, "runtime")
    os.makedirs(os.path.join(runtime, "speech-dispatcher"), mode=0o700)
    stuck = f.StuckSocket(os.path.join(runtime, "speech-dispatcher", "speechd.sock"))
    # The session's audio server stays in reach; only the speech service's place moves.
    env = {"XDG_RUNTIME_DIR": runtime,
           "PULSE_SERVER": "unix:" + os.path.join(os.environ["XDG_RUNTIME_DIR"], "pulse", "native")}
    os.environ.pop("SPEECHD_ADDRESS", None)
    try:
        for name, ini in (("embedded voice", "[voice]\nvoiceallowed=1\nsapi5=0\n"),
                          ("voice off", "[voice]\nvoiceallowed=0\n"), ("no settings", None)):
            vlak, probe, shown = started(rundir, folder, ini, env)
            try:
                assert shown < 8, f"{name}: the window took {shown:.1f} s"
                probe.read()
                closes(vlak)
            finally:
                vlak.cleanup()
            assert stuck.clients == [], f"{name}: the speech service was connected"
            print(f"{name}: window in {shown:.1f} s, the speech service left alone")
    finally:
        stuck.close()
    return 3


def midgame(rundir, folder):
    pulse = f.PulseServer(folder)
    daemon = f.Daemon(folder, env={"PULSE_SERVER": pulse.server()})
    relay = f.Relay(os.path.join(folder, "relay.sock"), daemon.socket, holding=True)
    env = {"SPEECHD_ADDRESS": relay.address(), "PULSE_SERVER": pulse.server(),
           "ALSOFT_DRIVERS": "pulse"}
    vlak = None
    try:
        vlak, probe, shown = started(rundir, folder, "[voice]\nvoiceallowed=1\nsapi5=1\n", env)
        assert shown < 8, f"the window took {shown:.1f} s with the daemon stuck"

        def responsive():
            probe.read()
            time.sleep(1.2)
            probe.read()

        steps = {
            1: ("the daemon back", relay.release),
            2: ("the daemon stuck", relay.hold),
            3: ("the daemon stopped", lambda: daemon.signal(signal.SIGSTOP)),
            4: ("the daemon and the audio server killed",
                lambda: (daemon.signal(signal.SIGCONT), daemon.signal(signal.SIGKILL),
                         pulse.kill())),
        }

        def log(message):
            print(message, flush=True)
            run = int(message.split()[1].rstrip(":"))
            if run in steps:
                what, fault = steps[run]
                print(f"  {what}", flush=True)
                fault()
                responsive()
                if run == 2:
                    relay.release()  # the held connection drops; the daemon answers anew
                if run == 3:
                    daemon.signal(signal.SIGCONT)

        player = TrainPlayer(vlak, log=log, hurry=True)
        rows = player.play(timeout=600)
        assert len(player.answered) == 5, player.answered
        assert "Všetkých peť jázd si absolvoval bez ňehody." in rows, "the verdict"
        assert rows[-1] == "hotovo", rows[-5:]
        closes(vlak)
        told = notices(vlak)
        # Once at the start; once more for each loss that found the daemon back by then.
        assert 2 <= told <= 4, f"the loss told {told} times"
        assert relay.accepted >= 2, "the daemon was tried again after it came back"
        print(f"midgame: window in {shown:.1f} s, {probe.reads} screen reads, slowest "
              f"{probe.slowest * 1000:.0f} ms; verdict reached; lost daemon told {told} times; "
              f"{relay.accepted} connections")
    finally:
        if vlak:
            vlak.cleanup()
        relay.close()
        daemon.stop()
        pulse.kill()
        for pid in f.spawned_daemons(folder):
            os.kill(pid, signal.SIGKILL)
    return 1


def noservices(rundir, folder):
    env = {"PULSE_SERVER": "unix:" + os.path.join(folder, "no-pulse.sock"),
           "SPEECHD_ADDRESS": "unix_socket:" + os.path.join(folder, "speechd.sock"),
           "ALSOFT_DRIVERS": "pulse"}
    vlak = None
    try:
        vlak, probe, shown = started(rundir, folder, "[voice]\nvoiceallowed=1\nsapi5=1\n", env)
        assert shown < 8, f"the window took {shown:.1f} s"

        player = TrainPlayer(vlak, hurry=True)
        player.play(timeout=200, runs=1)
        assert len(player.answered) == 1, "the first question answered"
        time.sleep(1)
        probe.read()
        closes(vlak)
        told = notices(vlak)
        assert told <= 1, f"the loss told {told} times"
        print(f"noservices: window in {shown:.1f} s, {probe.reads} screen reads, slowest "
              f"{probe.slowest * 1000:.0f} ms; first run played; lost daemon told {told} times")
    finally:
        if vlak:
            vlak.cleanup()
        for pid in f.spawned_daemons(folder):
            os.kill(pid, signal.SIGKILL)
    return 1


CASES = {"untouched": untouched, "midgame": midgame, "noservices": noservices}


def main(name, rundir):
    need_session()
    if not shutil.which("speech-dispatcher") or not shutil.which("pulseaudio"):
        print("no speech-dispatcher or PulseAudio")
        sys.exit(SKIP)
    with tempfile.TemporaryDirectory(prefix="vlak-faults-") as folder:
        passed = CASES[name](rundir, folder)
    print(f"{passed} passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
