"""Start-up of the real vlak beside its floor, a bare Qt 6 main window with a menu bar and a text
box (bench_barewindow): the time from launch until the main window is mapped on the X display,
and the peak resident memory once the start has settled. A second floor is the same window that
also opens the sound device as vlak does (bench_barewindow_openal): OpenAL Soft 1.19 allocates
and clears its 256 voices at the first context, about 8 MiB that no program using it avoids.
The programs start in alternating rounds, first with the session's speech-dispatcher daemon
running, then with it stopped; each figure is a median, and its ratio to the floor's is what
compares across machines. Run inside tests/e2e/session (which it ends without a speech daemon):

    tests/e2e/session /usr/bin/python3 bench/bench_startup.py build/run [rounds]

Where the memory goes: /proc/PID/smaps of a started program, and a heap profile with
heaptrack (heaptrack -o FILE build/run/vlak, then heaptrack_print -f FILE.zst).
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

# How long a started program is left to finish its start before its memory is read.
SETTLE_S = 1.5


def mapped_window(d, prefix):
    root = d.screen().root
    name_atom = d.intern_atom("_NET_WM_NAME")
    for w in root.query_tree().children:
        try:
            if w.get_attributes().map_state != X.IsViewable:
                continue
            name = w.get_full_property(name_atom, 0)
            title = name.value.decode() if name else (w.get_wm_name() or "")
            if title.startswith(prefix):
                return w
        except Exception:
            continue
    return None


def peak_rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        return next(int(line.split()[1]) for line in f if line.startswith("VmHWM:"))


def one_start(command, folder, prefix):
    d = display.Display()
    start = time.monotonic()
    proc = subprocess.Popen(command, cwd=folder, env=dict(os.environ, QT_QPA_PLATFORM="xcb"))
    while mapped_window(d, prefix) is None:
        if time.monotonic() - start > 20:
            proc.kill()
            raise RuntimeError(f"no window from {command[0]}")
        time.sleep(0.002)
    shown = time.monotonic() - start
    time.sleep(SETTLE_S)
    peak = peak_rss_kib(proc.pid)
    proc.terminate()
    proc.wait()
    d.close()
    return shown * 1000, peak / 1024


def vlak_start(rundir):
    """A first start in a fresh copy of the runnable folder: no settings, no memory image."""
    folder = tempfile.mkdtemp(prefix="vlak-bench-")
    try:
        for name in os.listdir(rundir):
            src = os.path.join(rundir, name)
            if os.path.isfile(src) and not name.endswith(".ini") and name != "ram.dat":
                shutil.copy2(src, folder)
        return one_start([os.path.join(folder, "vlak")], folder, "vlak - ")
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def floor_start(bare):
    return one_start([bare], os.path.dirname(bare), "bare - ")


def rounds_of(rundir, bare, rounds):
    ours, floor, sound = [], [], []
    for _ in range(rounds):
        ours.append(vlak_start(rundir))
        floor.append(floor_start(bare))
        sound.append(floor_start(bare + "_openal"))
    return ours, floor, sound


def report(label, ours, floor, sound):
    def med(results, i):
        return statistics.median(r[i] for r in results)

    t, tf, ts = med(ours, 0), med(floor, 0), med(sound, 0)
    m, mf, ms = med(ours, 1), med(floor, 1), med(sound, 1)
    print(f"{label} ({len(ours)} rounds, medians)")
    print(f"  launch to window shown: vlak {t:6.1f} ms  floor {tf:6.1f} ms  ratio {t / tf:.2f}"
          f"   (floor with the sound device {ts:6.1f} ms, ratio {ts / tf:.2f})")
    print(f"  peak resident memory:   vlak {m:6.1f} MiB floor {mf:6.1f} MiB ratio {m / mf:.2f}"
          f"   (floor with the sound device {ms:6.1f} MiB, ratio {ms / mf:.2f};"
          f" vlak to it {m / ms:.2f})")
    sys.stdout.flush()


def stop_speech_daemon():
    """Stops the session's own speech-dispatcher (its pid file is in the session's folder)."""
    pidfile = os.path.join(os.environ.get("XDG_RUNTIME_DIR", ""), "spd.pid")
    try:
        with open(pidfile) as f:
            pid = int(f.read().split()[0])
        os.kill(pid, signal.SIGTERM)
    except (OSError, ValueError, IndexError):
        return False
    for _ in range(100):
        try:
            os.kill(pid, 0)
        except OSError:
            return True
        time.sleep(0.05)
    return True


def main(rundir, rounds=15):
    bare = os.path.join(os.path.dirname(os.path.abspath(rundir)), "bench", "bench_barewindow")
    for program in (bare, bare + "_openal"):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build the {os.path.basename(program)} target")
    # One start each first, so no program pays for the file cache alone.
    vlak_start(rundir)
    floor_start(bare)
    floor_start(bare + "_openal")
    report("speech daemon running", *rounds_of(rundir, bare, rounds))
    if stop_speech_daemon():
        report("no speech daemon", *rounds_of(rundir, bare, rounds))
    else:
        print("no speech daemon of the session to stop: the second half is left out")


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 15)
