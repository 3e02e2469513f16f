"""The real vlak started with a named pipe in the place of its settings file and of its memory
image: it says so in a message box instead of waiting on the pipe for ever, its window comes up
once the box is answered, and at exit both pipes are still there, neither read nor replaced."""

import os
import stat
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from helpers.vlakdriver import Vlak, find_window, need_session, wait_for  # noqa: E402

READER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "helpers", "readtexts.py")


def texts():
    """Everything a screen reader can read in vlak's windows."""
    out = subprocess.run(["/usr/bin/python3", READER], capture_output=True, timeout=30)
    return out.stdout.decode("utf-8").splitlines() if out.returncode == 0 else None


def answer_box(vlak, expected):
    box = wait_for(f"the message box about {expected}", lambda: find_window("^vlak$"))
    told = wait_for(f"the message about {expected}",
                    lambda: [t for t in texts() or [] if expected in t])
    vlak.keys("Return", window=box)
    wait_for("the box closed", lambda: find_window("^vlak$") != box)
    return told[0]


def main(rundir):
    need_session()

    def pipes(folder):
        os.mkfifo(os.path.join(folder, "vlak.ini"))
        os.mkfifo(os.path.join(folder, "ram.dat"))

    vlak = Vlak(rundir, before_start=pipes, main_window=False)
    try:
        told = [answer_box(vlak, "vlak.ini nelze přečíst: it is a named pipe (FIFO)"),
                answer_box(vlak, "ram.dat nelze přečíst: it is a named pipe (FIFO)")]
        vlak.window = wait_for("the main window", lambda: find_window("^vlak - "))
        vlak.close_window()
        assert vlak.wait_exit() == 0
        for name in ("vlak.ini", "ram.dat"):
            assert stat.S_ISFIFO(os.lstat(vlak.path(name)).st_mode), f"{name} was replaced"
        for line in told:
            print(f"told: {line}")
        print("1 passed, 0 failed")
    finally:
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1])
