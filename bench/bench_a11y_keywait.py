"""How quickly vlak answers a screen reader while the game waits for a key and ticks (click 19,
then click 9 between polls, the product sounds on, the voice off): for a while, every 50 ms, the
screen's line at the caret is read over the accessibility bus (the caret's offset, then the text
of its line, as a screen reader's review does), and the round trips are printed.
Run inside tests/e2e/session:
  tests/e2e/session /usr/bin/python3 bench/bench_a11y_keywait.py RUNDIR [SECONDS]"""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from helpers.vlakdriver import READER, Vlak, need_session, wait_for  # noqa: E402


def main(rundir, seconds):
    need_session()
    from gi.repository import Gio, GLib

    ini = "[voice]\nvoiceallowed=0\nSAPI5=0\n[sounds]\nzumirasounds=1\n"
    vlak = Vlak(rundir, env={"ALSOFT_DRIVERS": "pulse"},
                before_start=lambda d: open(os.path.join(d, "vlak.ini"), "w").write(ini))
    try:
        wait_for("the screen", lambda: vlak.screen() is not None)
        busname, path = subprocess.run(["/usr/bin/python3", READER, "--locate"],
                                       capture_output=True, text=True).stdout.split()
        session = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        address = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                    "GetAddress", None, GLib.VariantType("(s)"),
                                    Gio.DBusCallFlags.NONE, 5000, None).unpack()[0]
        bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)

        def call(interface, method, args):
            return bus.call_sync(busname, path, interface, method, args, None,
                                 Gio.DBusCallFlags.NONE, 30000, None).unpack()

        vlak.keys("ctrl+s")
        wait_for("the opening's wait for a key", lambda: "medzerník." in vlak.screen(),
                 timeout=30)
        time.sleep(1)
        trips = []
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            start = time.monotonic()
            caret = call("org.freedesktop.DBus.Properties", "Get",
                         GLib.Variant("(ss)", ("org.a11y.atspi.Text", "CaretOffset")))[0]
            call("org.a11y.atspi.Text", "GetTextAtOffset",
                 GLib.Variant("(iu)", (caret, 2)))  # the line that starts at or before it
            trips.append((time.monotonic() - start) * 1000)
            time.sleep(0.05)
        trips.sort()
        print(f"line at the caret read {len(trips)} times in {seconds} s during the game's wait "
              f"for a key: median {statistics.median(trips):.1f} ms, "
              f"90th percentile {trips[int(len(trips) * 0.9)]:.1f} ms, max {trips[-1]:.1f} ms")
        vlak.close_window()
        vlak.wait_exit()
    finally:
        vlak.cleanup()


if __name__ == "__main__":
    main(sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 60)
