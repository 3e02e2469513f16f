"""CPU used by the real vlak: during whole train games played end to end (three rounds), each set
beside a bare OpenAL client with the same output settings (our configuration, read from the
sound device's source) that plays a tone for a minute: the floor of sound at those settings; during 10 seconds of the opening's key wait with the device sounds on and off;
and the sound server's CPU while vlak's window is open and nothing plays. Run inside
tests/e2e/session:

    tests/e2e/session /usr/bin/python3 bench/bench_game.py build/run [--no-game] [--rounds N]

The sound figures depend on the output latency OpenAL is asked for; to compare another period,
point ALSOFT_CONF at a configuration of your own (it then replaces ours, for vlak and for the
bare client alike).
"""

import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers.trainplayer import TrainPlayer  # noqa: E402
from helpers.vlakdriver import Vlak, wait_for  # noqa: E402
import bareopenal  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

TICKS = os.sysconf("SC_CLK_TCK")
# The bare client's share is steady: a minute of it is as good as a whole game's time.
FLOOR_SECONDS = 60


def stat_seconds(text):
    """User and system CPU seconds from the text of a /proc stat file."""
    fields = text.rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        return stat_seconds(f.read())


def thread_seconds(pid):
    """CPU seconds of each live thread, by thread id and name."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/stat") as f:
                text = f.read()
        except OSError:
            continue  # ended meanwhile
        out[(tid, text[text.index("(") + 1: text.rindex(")")])] = stat_seconds(text)
    return out


def breakdown(pid, before, after, total, wall):
    """Splits the process's CPU into the UI thread, the accessibility bridge (the screen reader's
    requests), and the rest: the audio server's client thread and the mixer, whose threads come
    and go as the device pauses and wakes."""
    ui = access = 0.0
    for key, seconds in after.items():
        spent = seconds - before.get(key, 0.0)
        if key[0] == str(pid):
            ui += spent
        elif key[1] == "QDBusConnection":
            access += spent
    rest = total - ui - access
    print(f"  UI thread {100 * ui / wall:.2f} %, accessibility bridge {100 * access / wall:.2f} %, "
          f"sound and the rest {100 * rest / wall:.2f} %")


def our_openal_config():
    """The OpenAL configuration vlak layers over the user's, as its source writes it; or the
    file ALSOFT_CONF names, which then replaces ours."""
    if os.environ.get("ALSOFT_CONF"):
        with open(os.environ["ALSOFT_CONF"]) as f:
            return f.read()
    with open(os.path.join(HERE, "..", "platform", "audio", "sounddevice.cpp")) as f:
        source = f.read()
    block = re.search(r"ourconfig\[\] =(.*?);", source, re.S).group(1)
    return "".join(re.findall(r'"((?:[^"\\]|\\.)*)"', block)).replace("\\n", "\n")


def whole_game(rundir):
    """One game: vlak's CPU share over it and the wall time it took."""
    ini = "[voice]\nvoiceallowed=0\n"
    vlak = Vlak(rundir, before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen", vlak.screen)
        pid = vlak.process.pid
        threads0 = thread_seconds(pid)
        cpu0, wall0 = cpu_seconds(pid), time.monotonic()
        TrainPlayer(vlak, log=lambda *_: None).play()
        cpu, wall = cpu_seconds(pid) - cpu0, time.monotonic() - wall0
        print(f"whole game: {cpu:.2f} CPU s in {wall:.1f} s = {100 * cpu / wall:.2f} % of a core")
        breakdown(pid, threads0, thread_seconds(pid), cpu, wall)
        return 100 * cpu / wall, wall
    finally:
        vlak.cleanup()


def games(rundir, rounds):
    """Whole games, each followed by the bare client with the same settings."""
    config = our_openal_config()
    print("OpenAL settings: " + " ".join(line for line in config.splitlines() if "=" in line))
    rows = []
    for n in range(rounds):
        share, wall = whole_game(rundir)
        seconds = min(wall, FLOOR_SECONDS)
        floor = 100 * bareopenal.run(config, seconds) / seconds
        print(f"  bare OpenAL client, same settings, {seconds:.1f} s: {floor:.2f} % of a core")
        rows.append((share, floor))
    print("\nround   vlak   bare client   ratio")
    for n, (share, floor) in enumerate(rows, 1):
        print(f"{n:5d} {share:6.2f} % {floor:9.2f} % {share / floor:7.2f}")
    mean_vlak = sum(r[0] for r in rows) / len(rows)
    mean_floor = sum(r[1] for r in rows) / len(rows)
    print(f" mean {mean_vlak:6.2f} % {mean_floor:9.2f} % {mean_vlak / mean_floor:7.2f}  "
          "(goal: ratio <= 1.1)")


def sound_server_pid():
    with open(os.path.join(os.environ["XDG_RUNTIME_DIR"], "pulse", "pid")) as f:
        return int(f.read().split()[0])


def sink_state():
    out = subprocess.run(["pactl", "list", "short", "sinks"], capture_output=True, text=True)
    return " ".join(line.split()[-1] for line in out.stdout.splitlines()) or "?"


def server_share(seconds=10):
    server = sound_server_pid()
    cpu0, wall0 = cpu_seconds(server), time.monotonic()
    time.sleep(seconds)
    return 100 * (cpu_seconds(server) - cpu0) / (time.monotonic() - wall0)


def idle_server(rundir):
    """The sound server's CPU while vlak's window is open and nothing plays (vlak's stream is
    corked), beside the same server before vlak starts: the floor of this session, whose speech
    service may hold a stream of its own."""
    floor = server_share()
    floor_state = sink_state()
    ini = "[voice]\nvoiceallowed=0\n"
    vlak = Vlak(rundir, before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen", vlak.screen)
        time.sleep(3)  # the start's sounds end and the device pauses
        own0 = cpu_seconds(vlak.process.pid)
        share = server_share()
        own = cpu_seconds(vlak.process.pid) - own0
        print(f"window open, nothing playing, 10 s: sound server {share:.2f} % of a core (sink "
              f"{sink_state()}), vlak {10 * own:.2f} %; the server without vlak: {floor:.2f} % "
              f"(sink {floor_state})")
    finally:
        vlak.cleanup()


def keywait(rundir, sounds):
    ini = f"[voice]\nvoiceallowed=0\n[sounds]\nzumirasounds={1 if sounds else 0}\n"
    vlak = Vlak(rundir, before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen", vlak.screen)
        vlak.keys("ctrl+s")
        wait_for("the opening's wait", lambda: "medzerník." in (vlak.screen() or ""), timeout=30)
        pid = vlak.process.pid
        threads0 = thread_seconds(pid)
        cpu0, wall0 = cpu_seconds(pid), time.monotonic()
        time.sleep(10)
        cpu, wall = cpu_seconds(pid) - cpu0, time.monotonic() - wall0
        state = "on" if sounds else "off"
        print(f"key wait, sounds {state}: {cpu:.2f} CPU s in {wall:.1f} s = "
              f"{100 * cpu / wall:.2f} % of a core")
        breakdown(pid, threads0, thread_seconds(pid), cpu, wall)
    finally:
        vlak.cleanup()


if __name__ == "__main__":
    rounds = int(sys.argv[sys.argv.index("--rounds") + 1]) if "--rounds" in sys.argv else 3
    idle_server(sys.argv[1])
    keywait(sys.argv[1], True)
    keywait(sys.argv[1], False)
    if "--no-game" not in sys.argv:
        games(sys.argv[1], rounds)
