"""One run of the game beside Orca, both on a speech-dispatcher of the run's own that logs
every message (level 5): what was printed, what each client queued and when it sounded, and
when a window gained the focus. Optionally vlak's own audio is recorded from the session's
default sink while the daemon speaks into a sink of its own."""

import os
import subprocess
import tempfile
import threading
import time
from dataclasses import dataclass, field

from . import speechdlog
from . import speechfaults as f
from .orca import Orca
from .trainplayer import TrainPlayer
from .vlakdriver import Vlak, wait_for

# Orca's announcements of a window that gains the focus come within this many seconds.
FOCUS_SECONDS = 2.5
# A key's echo is queued at the daemon within this many seconds of the key.
ECHO_SECONDS = 1.0


def time_of_day():
    now = time.time()
    t = time.localtime(now)
    return t.tm_hour * 3600 + t.tm_min * 60 + t.tm_sec + now % 1


@dataclass
class Run:
    printed: list
    messages: list
    cancels: list
    focus: list  # times of day a window gained the focus: start, dialog opened [1], closed [2]
    ini: str
    recording: object = None
    monotonic_to_day: float = 0.0  # add to a monotonic time to get the time of day
    ours: list = field(default_factory=list)
    orcas: list = field(default_factory=list)

    def __post_init__(self):
        self.ours = [m for m in self.messages if m.client == "vlak"]
        self.orcas = [m for m in self.messages if m.client == "Orca"]
        # Orca's own announcement of a window counts as the focus change too.
        self.focus = self.focus + [m.queued for m in self.orcas
                                   if m.text.endswith((" dialog", " frame")) or " dialog " in m.text]

    def near_focus(self, message):
        return any(0 <= message.queued - t <= FOCUS_SECONDS for t in self.focus)

    def spoken_as_printed(self):
        """vlak's own words against the printed ones up to the verdict: each printed word said
        once and in order (in the input dialog vlak also names the keys typed, which are not
        printed). Returns the index of the first difference, or None."""
        screen_text = " ".join(self.printed)
        # The keys' echoes reach the daemon through vlak's speech thread, in order with the
        # rest of its speech: after the test saw the dialog close, but never after the verdict
        # that the closing dialog made vlak say.
        opened = self.focus[1]
        verdicts = [m.queued for m in self.ours if m.queued >= opened
                    and m.text.lstrip().startswith(("správna", "nesprávna"))]
        closed = max([self.focus[2] + ECHO_SECONDS] + verdicts[:1])
        spoken = [m for m in self.ours if m.text and (not opened <= m.queued <= closed
                                                      or m.text in screen_text)]
        said, shown = " ".join(m.text for m in spoken).split(), screen_text.split()
        verdict = next(i for i, r in enumerate(self.printed)
                       if r.startswith(("správna", "nesprávna")))
        upto = len(" ".join(self.printed[:verdict + 1]).split())
        at = next((i for i, (x, y) in enumerate(zip(said, shown[:upto])) if x != y),
                  min(len(said), upto))
        if at == upto:
            return None
        return at, said[at - 8:at + 12], shown[at - 8:at + 12]

    def orca_repeats(self):
        """Orca's utterances, other than window announcements, that say printed text again."""
        screen_text = " ".join(self.printed)
        return [m.text for m in self.orcas if not self.near_focus(m) and len(m.text) > 3
                and m.text in screen_text]


def play(rundir, prepare=None, record=False, visiting=None):
    """visiting: (seconds after the start, seconds of stay) for an Orca that comes and goes in
    the middle of the game instead of one running throughout."""
    folder = tempfile.mkdtemp(prefix="vlak-orcarun-")
    env = {}
    if record:
        # The daemon's voice (Orca's) goes to a sink of its own; the default sink hears vlak.
        subprocess.run(["pactl", "load-module", "module-null-sink", "sink_name=orcasink"],
                       check=True, capture_output=True)
        env["PULSE_SINK"] = "orcasink"
    daemon = f.Daemon(folder, env=env, loglevel=5)
    os.environ["SPEECHD_ADDRESS"] = daemon.address()
    recorder = None
    if record:
        from .speechsink import Recorder
        recorder = Recorder()
    orca = None if visiting else Orca()
    vlak = None
    focus = []
    try:
        vlak = Vlak(rundir, before_start=prepare, env={"ALSOFT_DRIVERS": "pulse"})
        wait_for("the screen", lambda: vlak.screen() is not None)
        focus.append(time_of_day())
        player = TrainPlayer(vlak, on_dialog=lambda d: focus.append(time_of_day()))
        if visiting:
            # Orca comes once the game has begun and goes (killed) before its question.
            arrive, leave = visiting

            def visit():
                nonlocal orca
                time.sleep(arrive)
                orca = Orca()
                time.sleep(leave)
                orca.stop()

            visitor = threading.Thread(target=visit)
            visitor.start()
        player.play(timeout=300, runs=1)
        if visiting:
            visitor.join()
        focus.append(time_of_day())  # the dialog has closed
        wait_for("the verdict", lambda: any(r.startswith(("správna", "nesprávna"))
                                            for r in player._read()[-3:]), timeout=30)
        time.sleep(4)  # the verdict spoken
        printed = [" ".join(r.split()) for r in player._read() if r.strip()]
        with open(vlak.path("vlak.ini"), encoding="cp1250") as ini:
            stored = ini.read()
    finally:
        if vlak:
            vlak.cleanup()
        if orca:
            orca.stop()
        daemon.stop()
        if recorder:
            recorder.stop()
    return Run(printed, speechdlog.read(daemon.log), speechdlog.cancels(daemon.log), focus,
               stored, recorder, time_of_day() - time.monotonic())
