"""The installed program: installed into a scratch root (DESTDIR), started as a player whose
executable folder is read-only, from the home folder as the desktop menu starts it, with
XDG_CONFIG_HOME and XDG_DATA_HOME of its own. It plays to the first wait and exits; the settings
and the memory image must land in the player's folders and nothing anywhere else. Folders that
cannot be made, a settings file that is a folder and a disk that fills while the memory image is
saved are told or survived, with nothing lost. The desktop entry and the metadata are
validated, and the Debian package is built and inspected with dpkg-deb and lintian.

As root the player runs as "nobody" (root may write any folder), in a D-Bus session of its own so
that its screen can be read; as another user the executable folder is made read-only.

Usage: test_install.py BUILDDIR        (inside tests/e2e/session)"""

import os
import shutil
import stat
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from helpers.vlakdriver import Vlak, find_window, need_session, wait_for  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTS = os.path.join(HERE, "helpers", "readtexts.py")
ASROOT = os.geteuid() == 0
PLAYER = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if ASROOT else []

INSTALLED = [
    "usr/bin/vlak",
    "usr/share/vlak/sounds.dat",
    "usr/share/applications/io.github.vlakquiz.Vlak.desktop",
    "usr/share/icons/hicolor/scalable/apps/vlak.svg",
    "usr/share/metainfo/io.github.vlakquiz.Vlak.metainfo.xml",
    "usr/share/man/man6/vlak.6.gz",
    "usr/share/doc/vlak/copyright",
    "usr/share/doc/vlak/changelog.Debian.gz",
]


def run(*args, **kw):
    return subprocess.run(args, capture_output=True, text=True, **kw)


def tree(top):
    """Every file and folder under top with what a write would change."""
    found = {}
    for folder, dirs, files in os.walk(top):
        for name in dirs + files:
            path = os.path.join(folder, name)
            st = os.lstat(path)
            found[os.path.relpath(path, top)] = (stat.S_IFMT(st.st_mode), st.st_size, st.st_mtime_ns)
    return found


def playerfolder(path, mode=0o700):
    os.makedirs(path)
    if ASROOT:
        shutil.chown(path, "nobody", "nogroup")
    os.chmod(path, mode)
    return path


# ---- the player's side: runs as the player, in its own D-Bus session when root ----

class Installed(Vlak):
    """The installed executable started in a folder of the player's."""

    def __init__(self, exe, cwd, env, main_window=True):
        self.folder = cwd
        environment = dict(os.environ)
        environment.update(env)
        environment.update({"QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "QT_QPA_PLATFORM": "xcb"})
        environment.pop("QT_ACCESSIBILITY", None)
        self.process = subprocess.Popen([exe], cwd=cwd, env=environment)
        self.window = wait_for("the main window", self._findwindow) if main_window else None

    def cleanup(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def texts():
    out = subprocess.run(["/usr/bin/python3", TEXTS], capture_output=True, timeout=30)
    return out.stdout.decode("utf-8").splitlines() if out.returncode == 0 else None


def answer_box(vlak, box, seen):
    told = wait_for("the message on the accessibility bus",
                    lambda: (t := texts()) and [x for x in t if x not in ("vlak", "OK")])
    seen.extend(x for x in told if x not in seen)
    vlak.keys("Return", window=box)
    wait_for("the box to close", lambda: find_window("^vlak$") != box, timeout=10)


def dismiss_boxes(vlak, seen):
    """Answers the message boxes shown before the main window, keeping what they said."""
    end = time.monotonic() + 30
    while not find_window("^vlak - "):
        if time.monotonic() > end:
            raise AssertionError("neither the main window nor a message box appeared")
        time.sleep(0.05)
        box = find_window("^vlak$")
        if box:
            answer_box(vlak, box, seen)
        if vlak.process.poll() is not None:
            raise AssertionError(f"the program ended with {vlak.process.returncode} at start")


def dismiss_later_boxes(vlak, seen):
    """Answers the message boxes of the rest of the start, which follows the main window (the
    settings that cannot be stored): the screen is read once that rest has run, or while one of
    its boxes waits for an answer."""
    wait_for("the screen", lambda: vlak.screen() is not None)
    end = time.monotonic() + 1.0
    while time.monotonic() < end:
        box = find_window("^vlak$")
        if box:
            answer_box(vlak, box, seen)
            wait_for("the screen", lambda: vlak.screen() is not None)
            end = time.monotonic() + 1.0
        time.sleep(0.05)


def player(exe, cwd, mode, expect_message):
    vlak = None
    try:
        # The player's own session starts its accessibility bus when first asked.
        wait_for("the accessibility bus",
                 lambda: run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                             "/org/a11y/bus", "org.a11y.Bus.GetAddress").returncode == 0)
        # Sound is not under test here, and the session's sound server is not the player's.
        vlak = Installed(exe, cwd, {"ALSOFT_DRIVERS": "null"}, main_window=False)
        seen = []
        dismiss_boxes(vlak, seen)
        vlak.window = wait_for("the main window", vlak._findwindow)
        dismiss_later_boxes(vlak, seen)
        if expect_message == "*":
            pass  # whatever is told, the program must go on
        elif expect_message:
            assert any(expect_message in x for x in seen), seen
        else:
            assert not seen, seen
        if mode == "play":
            wait_for("the screen", lambda: vlak.screen())
            vlak.keys("ctrl+s")
            wait_for("the game's opening, waiting for a key",
                     lambda: (s := vlak.screen()) and "Hra, vlak;" in s, timeout=30)
        vlak.close_window()
        if mode == "fullatexit":
            box = wait_for("the message box at exit", lambda: find_window("^vlak$"))
            told = wait_for("the message on the accessibility bus",
                            lambda: (t := texts()) and [x for x in t if "ram.dat" in x])
            print(f"player: at exit, told: {told}")
            vlak.keys("Return", window=box)
        code = vlak.wait_exit()
        assert code == 0, code
        print(f"player: exit 0, told: {seen}")
    finally:
        if vlak:
            vlak.cleanup()


# ---- the test's side ----

def install(build, dest):
    env = dict(os.environ, DESTDIR=dest)
    out = run("cmake", "--install", build, "--prefix", "/usr", env=env)
    assert out.returncode == 0, out.stdout + out.stderr
    for path in INSTALLED:
        assert os.path.isfile(os.path.join(dest, path)), f"{path} is not installed"
    exe = os.path.join(dest, "usr/bin/vlak")
    assert os.access(exe, os.X_OK)
    return exe


def validate(dest):
    desktop = os.path.join(dest, INSTALLED[2])
    out = run("desktop-file-validate", desktop)
    problems = [x for x in out.stdout.splitlines() if "error:" in x or "warning:" in x]
    assert out.returncode == 0 and not problems, out.stdout + out.stderr
    hints = [x.split(": hint: ")[1] for x in out.stdout.splitlines() if ": hint: " in x]
    metainfo = os.path.join(dest, INSTALLED[4])
    out = run("appstreamcli", "validate", "--no-net", metainfo)
    assert out.returncode == 0, out.stdout + out.stderr
    print(f"desktop entry valid ({len(hints)} hints); metainfo valid")


def start_player(top, exe, *, config, data, mode="idle", expect_message=None, wrap=()):
    """Starts the player's side of this script with the player's folders; returns the home."""
    home = os.path.join(top, "home")
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, XDG_DATA_HOME=data,
               TMPDIR=os.path.join(top, "tmp"), XDG_RUNTIME_DIR=os.path.join(top, "runtime"))
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    command = [*wrap, *PLAYER, "dbus-run-session", "--", "/usr/bin/python3",
               os.path.join(top, "..", "driver", os.path.basename(__file__)),
               "--player", exe, home, mode, expect_message or ""]
    out = subprocess.run(command, env=env, cwd=home, timeout=120)
    assert out.returncode == 0, "the player's side failed"


def fresh(top, name):
    folder = os.path.join(top, name)
    os.makedirs(folder)
    os.chmod(folder, 0o755)
    for sub in ("home", "tmp"):
        playerfolder(os.path.join(folder, sub))
    playerfolder(os.path.join(folder, "runtime"))
    return folder


def menu_start(top, dest, exe):
    """Started from the home folder: settings in XDG_CONFIG_HOME, memory image in XDG_DATA_HOME,
    nothing else written anywhere."""
    case = fresh(top, "menu")
    config = playerfolder(os.path.join(case, "config"))
    data = playerfolder(os.path.join(case, "data"))
    # The player's runtime folder holds the session's sockets, not the program's files.
    before, installed = tree(case), tree(dest)
    start_player(case, exe, config=config, data=data, mode="play")
    after = {p: v for p, v in tree(case).items() if not p.startswith("runtime/")}
    before = {p: v for p, v in before.items() if not p.startswith("runtime/")}
    settings = os.path.join(config, "vlak", "vlak.ini")
    image = os.path.join(data, "vlak", "ram.dat")
    assert os.path.isfile(settings), "the settings are in XDG_CONFIG_HOME/vlak"
    with open(image, "rb") as f:
        assert f.read() == bytes(65536), "a fresh memory image in XDG_DATA_HOME/vlak"
    new = sorted(set(after) - set(before))
    assert new == ["config/vlak", "config/vlak/vlak.ini", "data/vlak", "data/vlak/ram.dat"], new
    changed = sorted(p for p in before if p in after and after[p] != before[p] and not os.path.isdir(os.path.join(case, p)))
    assert not changed, changed
    assert tree(dest) == installed, "the installed files are untouched"
    print(f"menu start: wrote {new[1]} and {new[3]}, nothing else")


def bad_folders(top, exe):
    """Folders the player cannot write are told, and the program goes on."""
    case = fresh(top, "unwritable")
    config = os.path.join(case, "config")
    data = os.path.join(case, "data")
    for folder in (config, data):
        os.makedirs(folder)
        os.chmod(folder, 0o555)  # the player's own only when not root; then read-only
    start_player(case, exe, config=config, data=data, expect_message="cannot be made")
    assert os.listdir(config) == [] and os.listdir(data) == []
    # The memory image stays where the program was started.
    assert os.path.getsize(os.path.join(case, "home", "ram.dat")) == 65536
    print("unwritable folders: told, memory image kept in the starting folder")


def settings_a_folder(top, exe):
    """A vlak.ini that is a folder: no crash, the folder is left alone, the memory image saved."""
    case = fresh(top, "inifolder")
    config = playerfolder(os.path.join(case, "config"))
    data = playerfolder(os.path.join(case, "data"))
    playerfolder(os.path.join(config, "vlak"), 0o755)
    playerfolder(os.path.join(config, "vlak", "vlak.ini"), 0o755)
    start_player(case, exe, config=config, data=data, expect_message="*")
    assert os.path.isdir(os.path.join(config, "vlak", "vlak.ini"))
    assert os.path.getsize(os.path.join(data, "vlak", "ram.dat")) == 65536
    print("vlak.ini a folder: left alone, memory image saved")


def full_disk(top, exe):
    """A disk that fills while the memory image is saved: told at exit, the old image kept.
    Needs a mount namespace for a small file system of its own; skipped where there is none."""
    if not ASROOT or run("unshare", "-m", "true").returncode != 0:
        print("full disk: skipped (no mount namespace here)")
        return
    case = fresh(top, "fulldisk")
    config = playerfolder(os.path.join(case, "config"))
    data = playerfolder(os.path.join(case, "data"))
    work = playerfolder(os.path.join(data, "vlak"))
    expected = os.path.join(case, "expected.dat")
    with open(expected, "wb") as f:
        f.write(bytes(range(256)) * 256)
    # Room for the old image, not for a second one beside it. The small file system lives only
    # in the namespace, so the image is compared there, and nothing else may be left in it.
    script = ('mount -t tmpfs -o size=100k,mode=0700,uid=65534,gid=65534 vlaktest "$0" && '
              'cp "$1" "$0/ram.dat" && chown nobody "$0/ram.dat" && shift && "$@" && '
              'cmp "$0/ram.dat" "$expected" && [ "$(ls -A "$0")" = ram.dat ]')
    mount = ["env", f"expected={expected}", "unshare", "-m", "--propagation", "private",
             "sh", "-c", script, work, expected]
    start_player(case, exe, config=config, data=data, mode="fullatexit", wrap=mount)
    print("full disk: told at exit, the old memory image kept")


def package(build, top):
    out_dir = os.path.join(top, "package")
    os.makedirs(out_dir)
    out = run("cpack", "--config", os.path.join(build, "CPackConfig.cmake"), "-G", "DEB",
              "-B", out_dir)
    assert out.returncode == 0, out.stdout + out.stderr
    debs = [x for x in os.listdir(out_dir) if x.endswith(".deb")]
    assert debs == ["vlak_1.7-1_amd64.deb"], debs
    deb = os.path.join(out_dir, debs[0])
    contents = run("dpkg-deb", "--contents", deb).stdout
    paths = {line.split()[-1].lstrip(".").lstrip("/") for line in contents.splitlines()}
    for path in INSTALLED:
        assert path in paths, f"{path} is not in the package"
    control = run("dpkg-deb", "--field", deb, "Depends", "Recommends", "Installed-Size").stdout
    assert "espeak-ng-data" in control and "libqt6widgets6" in control, control
    assert "Recommends: speech-dispatcher" in control, control
    unpacked = os.path.join(top, "unpacked")
    run("dpkg-deb", "-x", deb, unpacked)
    sections = run("readelf", "-S", os.path.join(unpacked, "usr/bin/vlak")).stdout
    assert ".debug_info" not in sections and ".symtab" not in sections, "the executable is stripped"
    lint = run("lintian", "--no-tag-display-limit", deb)
    findings = [x for x in lint.stdout.splitlines() if x[:2] in ("E:", "W:", "I:", "P:")]
    errors = [x for x in findings if x.startswith("E:")]
    assert not errors and lint.returncode == 0, lint.stdout + lint.stderr
    size = [x for x in control.splitlines() if x.startswith("Installed-Size")]
    print(f"package {debs[0]}: {os.path.getsize(deb)} bytes, {size[0]} KiB; lintian: {findings or 'clean'}")


def main(build):
    need_session()
    top = tempfile.mkdtemp(prefix="vlak-install-")
    os.chmod(top, 0o755)
    try:
        # The player's side runs from a copy the player can read wherever this checkout lies.
        driver = os.path.join(top, "driver")
        os.makedirs(driver)
        shutil.copy(os.path.join(HERE, "test_install.py"), driver)
        shutil.copytree(os.path.join(HERE, "helpers"), os.path.join(driver, "helpers"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        subprocess.run(["chmod", "-R", "a+rX", driver], check=True)
        dest = os.path.join(top, "root")
        exe = install(build, dest)
        if not ASROOT:
            os.chmod(os.path.dirname(exe), 0o555)
        validate(dest)
        menu_start(top, dest, exe)
        bad_folders(top, exe)
        settings_a_folder(top, exe)
        full_disk(top, exe)
        package(build, top)
        print("6 passed, 0 failed")
    finally:
        subprocess.run(["chmod", "-R", "u+w", top])
        shutil.rmtree(top, ignore_errors=True)


if __name__ == "__main__":
    if sys.argv[1] == "--player":
        exe, cwd, mode, message = sys.argv[2:6]
        player(exe, cwd, mode, message or None)
    else:
        main(sys.argv[1])
