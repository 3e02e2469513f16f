"""Faults of the speech service and the audio server for the end-to-end tests: a socket that
accepts and never answers, a relay to a real daemon that can fall silent, a daemon and an audio
server of the test's own (so stopping or killing them leaves the session's alone), and a read
of vlak's screen over the accessibility bus that gives up after a second."""

import os
import signal
import socket
import subprocess
import threading
import time

from .vlakdriver import wait_for


class StuckSocket:
    """Takes every connection and never answers a byte."""

    def __init__(self, path):
        self.path = path
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(8)
        self.clients = []
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.server.accept()
            except OSError:
                return
            self.clients.append(conn)

    def address(self):
        return "unix_socket:" + self.path

    def close(self):
        for c in self.clients:
            _drop(c)
        _drop(self.server)


def _drop(s):
    """Closes a socket another thread may be reading: the read ends at once."""
    if s is None:
        return
    try:
        s.shutdown(socket.SHUT_RDWR)
    except OSError:
        pass
    s.close()


class Relay:
    """Stands between the program and a real daemon. Passing, it relays both ways; holding, it
    relays nothing and answers nothing, keeping every connection open (a daemon stuck at start
    or in the middle of a game). Released, it drops the connections it held, as a daemon that
    went away would, and passes new ones again."""

    def __init__(self, path, target, holding=False):
        self.path, self.target = path, target
        self.holding = holding
        self.lock = threading.Lock()
        self.connections = []  # [client, daemon or None, held]
        self.server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.server.bind(path)
        self.server.listen(8)
        self.accepted = 0
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                client, _ = self.server.accept()
            except OSError:
                return
            self.accepted += 1
            with self.lock:
                if self.holding:
                    self.connections.append([client, None, True])
                    continue
                daemon = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                try:
                    daemon.connect(self.target)
                except OSError:
                    client.close()  # the daemon is gone
                    continue
                entry = [client, daemon, False]
                self.connections.append(entry)
            threading.Thread(target=self._pump, args=(entry, client, daemon), daemon=True).start()
            threading.Thread(target=self._pump, args=(entry, daemon, client), daemon=True).start()

    def _pump(self, entry, source, sink):
        while True:
            try:
                data = source.recv(4096)
            except OSError:
                return
            if not data:
                try:
                    sink.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            if not entry[2]:
                try:
                    sink.sendall(data)
                except OSError:
                    return

    def hold(self):
        with self.lock:
            self.holding = True
            for entry in self.connections:
                entry[2] = True

    def release(self):
        with self.lock:
            self.holding = False
            for entry in [e for e in self.connections if e[2]]:
                for s in entry[:2]:
                    _drop(s)
                self.connections.remove(entry)

    def address(self):
        return "unix_socket:" + self.path

    def close(self):
        _drop(self.server)
        with self.lock:
            for entry in self.connections:
                for s in entry[:2]:
                    _drop(s)


class Daemon:
    """A speech-dispatcher of the test's own on a socket in folder."""

    def __init__(self, folder, env=None, loglevel=None):
        """loglevel 5 logs every message with its text, its client and its events."""
        env = dict(os.environ, **(env or {}))
        self.socket = os.path.join(folder, "speechd.sock")
        self.pidfile = os.path.join(folder, "spd.pid")
        logs = os.path.join(folder, "spd-logs")
        self.log = os.path.join(logs, "speech-dispatcher.log")
        os.makedirs(logs, exist_ok=True)
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-c", "unix_socket", "-S", self.socket,
             "-L", logs, "-P", self.pidfile] + (["-l", str(loglevel)] if loglevel else []),
            env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("speech-dispatcher's socket", lambda: os.path.exists(self.socket), timeout=10)

    def address(self):
        return "unix_socket:" + self.socket

    def signal(self, sig):
        self.process.send_signal(sig)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGCONT)
            self.process.kill()
        self.process.wait()


class PulseServer:
    """A PulseAudio server of the test's own with a null sink, reached through PULSE_SERVER."""

    def __init__(self, folder):
        self.socket = os.path.join(folder, "pulse.sock")
        # Off the session bus: the session's own server holds the audio server's name there.
        env = dict(os.environ, PULSE_RUNTIME_PATH=os.path.join(folder, "pulse-runtime"),
                   PULSE_STATE_PATH=os.path.join(folder, "pulse-state"),
                   DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent")
        self.process = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disable-shm=yes", "--load=module-native-protocol-unix socket=" + self.socket,
             "--load=module-null-sink sink_name=faultsink",
             "--load=module-always-sink"], env=env,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("the audio server", lambda: subprocess.run(
            ["pactl", "--server", self.server(), "info"], capture_output=True).returncode == 0,
            timeout=10)

    def server(self):
        return "unix:" + self.socket

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def spawned_daemons(marker):
    """Ids of speech-dispatcher processes whose command line holds marker (one the program
    started by itself on a socket of the test's)."""
    found = []
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                args = f.read().split(b"\0")
        except OSError:
            continue
        if args and args[0].endswith(b"speech-dispatcher") and any(marker.encode() in a
                                                                   for a in args):
            found.append(int(pid))
    return found


class ScreenProbe:
    """Reads the screen over the accessibility bus as a screen reader does, allowing the program
    one second to answer: a program whose window is frozen fails the read."""

    def __init__(self, vlak):
        from gi.repository import Gio, GLib

        self.Gio, self.GLib = Gio, GLib
        wait_for("the screen on the accessibility bus", vlak.screen, timeout=30)
        self.busname, self.path = vlak.screenref
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        self.slowest = 0.0
        self.reads = 0

    def read(self):
        """The screen's text; raises when it does not come within a second."""
        started = time.monotonic()
        text = self.bus.call_sync(self.busname, self.path, "org.a11y.atspi.Text", "GetText",
                                  self.GLib.Variant("(ii)", (0, -1)),
                                  self.GLib.VariantType("(s)"), self.Gio.DBusCallFlags.NONE,
                                  1000, None).unpack()[0]
        took = time.monotonic() - started
        self.slowest = max(self.slowest, took)
        self.reads += 1
        assert took < 1.0, f"the screen took {took:.2f} s to read"
        return text
