"""The real vlak killed with SIGKILL at many moments in and around its saves: Exit, the window's
close and Alt+F4, idle and during a run; the input dialog's Exit program button; OK in the sounds
dialog; the SAPI5 and braille keyboard toggles. After every kill ram.dat is the old or the new
complete image and vlak.ini parses to the old or the new settings as a whole; the next start
clears the temporary files a kill in the middle of a save left behind.

Half of the kills come at a random moment between the key that starts a save and a little after
the save's end; the other half come the moment the save's temporary file appears (watched with
inotify), plus a random fraction of a millisecond, so that many land inside the save itself.

Usage: test_killsafety.py RUNDIR [KILLS]"""

import ctypes
import os
import random
import re
import select
import signal
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(__file__))
from helpers.vlakdriver import Vlak, copy_program, find_window, need_session, wait_for  # noqa: E402

TEMP = re.compile(r"^(ram\.dat|vlak\.ini)\.[A-Za-z0-9]{6}$")
IMAGE = 65536
OLD_IMAGES = {
    "short": bytes((i * 7 + 3) % 256 for i in range(1000)),
    "long": bytes((i * 13 + 5) % 256 for i in range(70000)),  # beyond the image is kept
    "none": None,
}
QUIET = {"voice": {"voiceallowed": "0"}, "sounds": {"zumirasounds": "0", "sndvolume": "-500"},
         "keyboard": {"braillekeys": "0"}, "environment": {"language": "1000"}}
SOUNDS_ON = {**QUIET, "sounds": {"zumirasounds": "1", "sndvolume": "-500"}}


def ini_text(settings):
    return "".join(f"[{section}]\n" + "".join(f"{k}={v}\n" for k, v in keys.items()) + "\n"
                   for section, keys in settings.items())


def parse_ini(text):
    """Settings as the program reads them: names without letter case, the first section and the
    first key of a name counting. Lines that are not sections or keys are errors here: the
    program writes none."""
    settings, section, seen = {}, None, set()
    for line in text.split("\n"):
        line = line.rstrip("\r")
        if not line.strip():
            continue
        if line.startswith("["):
            assert line.endswith("]"), f"a damaged section line {line!r}"
            name = line[1:-1].strip().lower()
            section = None if name in seen else settings.setdefault(name, {})
            seen.add(name)
            continue
        assert "=" in line, f"a damaged line {line!r}"
        key, value = line.split("=", 1)
        if section is not None:
            section.setdefault(key.strip().lower(), value.strip())
    return settings


def expected_image(old):
    if old is None:
        return bytes(IMAGE)
    return old if len(old) >= IMAGE else old + bytes(IMAGE - len(old))


class Watch:
    """inotify on the program's folder: tells when a save's temporary file appears."""

    IN_CREATE = 0x100

    def __init__(self, folder):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        assert self.fd >= 0
        assert self.libc.inotify_add_watch(self.fd, folder.encode(), self.IN_CREATE) >= 0

    def drain(self):
        try:
            while os.read(self.fd, 65536):
                pass
        except BlockingIOError:
            pass

    def wait_temp(self, timeout):
        end = time.monotonic() + timeout
        while (left := end - time.monotonic()) > 0:
            if not select.select([self.fd], [], [], left)[0]:
                return False
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                continue
            at = 0
            while at < len(data):
                _, _, _, size = struct.unpack_from("iIII", data, at)
                name = data[at + 16:at + 16 + size].rstrip(b"\0").decode()
                at += 16 + size
                if TEMP.match(name):
                    return True
        return False

    def close(self):
        os.close(self.fd)


class Scenario:
    """Steps that lead up to a save, and the key (or request) that makes it."""

    def __init__(self, name, settings, setup, trigger, exits, weight):
        self.name, self.settings, self.setup, self.trigger = name, settings, setup, trigger
        self.exits, self.weight = exits, weight
        self.new_settings = None
        self.span = None  # seconds from the trigger to the end of the save


def start_run(vlak):
    vlak.keys("ctrl+s")
    time.sleep(0.4)  # the game's opening waits for a key


def to_input_dialog(vlak):
    vlak.keys("ctrl+s")
    # Sounds and voice off: the journey only waits for spaces.
    end = time.monotonic() + 60
    while time.monotonic() < end:
        dialog = find_window("^Vlož data$")
        if dialog:
            vlak.dialog = dialog
            return
        subprocess.run(["xdotool", "key", "--window", vlak.window, "space"], check=True)
        time.sleep(0.05)
    raise AssertionError("the game did not reach its question")


def open_sounds_dialog(vlak):
    vlak.keys("ctrl+d")
    vlak.dialog = wait_for("the sounds dialog", lambda: find_window("^Nastavení zvuků$"))
    time.sleep(0.3)  # the dialog takes keys once it has settled
    vlak.keys("alt+h", "alt+z", window=vlak.dialog)  # allow the voice, sounds off
    vlak.ok = wait_for("the dialog's OK button", lambda: dialog_button(vlak, "Ok"), timeout=5)


def dialog_button(vlak, name):
    """A push button of the program's windows, reached over the accessibility bus."""
    import pyatspi
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == vlak.process.pid:
            return pyatspi.findDescendant(app, lambda o: o is not None and o.name == name
                                          and o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    return None


def press_ok(vlak):
    """OK pressed as its button's action: without a window manager the X keyboard focus can
    leave the dialog after its keys, and an Enter would then go astray (this test is about the
    save, not the keys)."""
    began = time.monotonic()
    vlak.ok.queryAction().doAction(0)
    return began


def nothing(vlak):
    pass


def press(*keys, window_of=None):
    """The keys go to a window focused beforehand, by a process not waited for: the kill's
    moment is counted from the keys' sending, and the save is watched while they go."""
    def trigger(vlak):
        window = getattr(vlak, window_of) if window_of else vlak.window
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        time.sleep(0.05)
        vlak.sender = subprocess.Popen(["xdotool", "key", "--clearmodifiers", *keys])
        return time.monotonic()
    return trigger


def close(vlak):
    began = time.monotonic()
    vlak.close_window()
    return began


SCENARIOS = [
    Scenario("Exit, idle", QUIET, nothing, press("alt+p", "e"), True, 14),
    Scenario("Exit during a run", QUIET, start_run, press("alt+p", "e"), True, 14),
    Scenario("window close, idle", QUIET, nothing, close, True, 12),
    Scenario("window close during a run", QUIET, start_run, close, True, 12),
    Scenario("Alt+F4, idle", QUIET, nothing, press("alt+F4"), True, 10),
    Scenario("Alt+F4 during a run", QUIET, start_run, press("alt+F4"), True, 10),
    Scenario("Exit program in the input dialog", QUIET, to_input_dialog,
             press("alt+k", window_of="dialog"), True, 12),
    Scenario("OK in the sounds dialog", SOUNDS_ON, open_sounds_dialog, press_ok, False, 16),
    Scenario("Use SAPI5 voice toggle", QUIET, nothing, press("ctrl+p"), False, 10),
    Scenario("Braille keyboard toggle", QUIET, nothing, press("ctrl+b"), False, 8),
]


class Folder:
    def __init__(self, rundir):
        self.rundir = rundir
        self.path = copy_program(rundir)
        self.watch = Watch(self.path)

    def file(self, name):
        return os.path.join(self.path, name)

    def read(self, name):
        try:
            with open(self.file(name), "rb") as f:
                return f.read()
        except FileNotFoundError:
            return None

    def temps(self):
        return sorted(n for n in os.listdir(self.path) if TEMP.match(n))

    def lay_out(self, image, settings):
        if image is None:
            if os.path.exists(self.file("ram.dat")):
                os.unlink(self.file("ram.dat"))
        else:
            with open(self.file("ram.dat"), "wb") as f:
                f.write(image)
        with open(self.file("vlak.ini"), "w") as f:
            f.write(ini_text(settings))

    def start(self):
        """Starts vlak; returns it once its window is up and the temporary files a kill left
        have been cleared."""
        left = self.temps()
        vlak = Vlak(self.rundir, folder=self.path)
        vlak.dialog = vlak.sender = None
        assert self.temps() == [], f"the start left {self.temps()} (there were {left})"
        return vlak, len(left)


def reference(folder, scenario):
    """One uninterrupted save: the settings it stores and how long it takes. A command that
    stores nothing (yet) leaves the old settings as the only whole ones."""
    folder.lay_out(OLD_IMAGES["short"], scenario.settings)
    vlak, _ = folder.start()
    try:
        scenario.setup(vlak)
        before = folder.read("vlak.ini")
        began = scenario.trigger(vlak)
        if scenario.exits:
            assert vlak.wait_exit() == 0
            assert folder.read("ram.dat") == expected_image(OLD_IMAGES["short"])
        else:
            end = time.monotonic() + 3
            while folder.read("vlak.ini") == before and time.monotonic() < end:
                time.sleep(0.002)
        scenario.span = min(time.monotonic() - began, 1.0)
        scenario.new_settings = parse_ini(folder.read("vlak.ini").decode("cp1250"))
    finally:
        vlak.cleanup()
        if vlak.sender:
            vlak.sender.wait()


def one_kill(folder, scenario, image_kind, on_save, stats):
    old_image = OLD_IMAGES[image_kind]
    folder.lay_out(old_image, scenario.settings)
    vlak, cleared = folder.start()
    stats["temps cleared at start"] += cleared
    try:
        scenario.setup(vlak)
        folder.watch.drain()
        if on_save:
            scenario.trigger(vlak)
            if folder.watch.wait_temp(timeout=max(2.0, 3 * scenario.span)):
                # At once, or a little into the save.
                if random.random() < 0.5:
                    time.sleep(random.uniform(0, 0.001))
                stats["killed as a save began"] += 1
        else:
            began = scenario.trigger(vlak)
            time.sleep(max(0.0, began + random.uniform(0, 1.3 * scenario.span) - time.monotonic()))
        vlak.process.send_signal(signal.SIGKILL)
        status = vlak.process.wait(timeout=10)
    finally:
        vlak.cleanup()
        if getattr(vlak, "sender", None):
            vlak.sender.wait()
    stats["kills tried"] += 1
    if status != -signal.SIGKILL:
        stats["ended before the kill"] += 1

    image = folder.read("ram.dat")
    images = {old_image, expected_image(old_image) if scenario.exits else old_image}
    assert image in images, (f"{scenario.name}: ram.dat of {None if image is None else len(image)} "
                             f"bytes is neither the old nor the new image")
    text = folder.read("vlak.ini")
    assert text is not None, f"{scenario.name}: vlak.ini is gone"
    settings = parse_ini(text.decode("cp1250"))
    assert settings in (parse_ini(ini_text(scenario.settings)), scenario.new_settings), (
        f"{scenario.name}: vlak.ini holds neither the old nor the new settings:\n"
        f"{text.decode('cp1250')}")
    stats["files intact"] += 1
    if image != old_image or settings != parse_ini(ini_text(scenario.settings)):
        stats["new files found"] += 1
    if folder.temps():
        stats["killed inside a save (temporary file left)"] += 1


def main(rundir, kills):
    need_session()
    random.seed(int(os.environ.get("VLAK_KILL_SEED", time.time())))
    folder = Folder(rundir)
    stats = {k: 0 for k in ("kills tried", "files intact", "ended before the kill",
                            "killed as a save began", "killed inside a save (temporary file left)",
                            "new files found", "temps cleared at start")}
    began = time.monotonic()
    only = os.environ.get("VLAK_KILL_ONLY")  # one scenario by name, when looking into it
    scenarios = [s for s in SCENARIOS if not only or s.name == only]
    try:
        for scenario in scenarios:
            reference(folder, scenario)
        total = sum(s.weight for s in scenarios)
        plan = []
        for scenario in scenarios:
            plan += [scenario] * (kills * scenario.weight // total)
        plan += random.choices(scenarios, [s.weight for s in scenarios], k=kills - len(plan))
        random.shuffle(plan)
        for n, scenario in enumerate(plan):
            # A command that stores nothing has no save to watch for.
            stores = scenario.exits or scenario.new_settings != parse_ini(ini_text(scenario.settings))
            one_kill(folder, scenario, random.choice(list(OLD_IMAGES)), stores and n % 2 == 0,
                     stats)
        # The last kill's temporary files go at the next start too.
        vlak, cleared = folder.start()
        stats["temps cleared at start"] += cleared
        vlak.cleanup()
    finally:
        folder.watch.close()
        subprocess.run(["rm", "-rf", folder.path])
    for scenario in scenarios:
        stores = scenario.exits or scenario.new_settings != parse_ini(ini_text(scenario.settings))
        print(f"  {scenario.name}: " + (f"saved {scenario.span * 1000:.0f} ms after its key"
                                         if stores else "stores nothing"))
    for key, value in stats.items():
        print(f"{key}: {value}")
    print(f"{time.monotonic() - began:.0f} s")
    assert stats["kills tried"] == kills
    assert stats["files intact"] == stats["kills tried"]
    print("1 passed, 0 failed")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 120)
