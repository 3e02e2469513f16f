"""The accessibility bus's record of a running screen reader, read and set as Orca does."""

from gi.repository import Gio, GLib


def _call(method, *args):
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    return bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                         method, GLib.Variant("(ss" + ("v" if args[2:] else "") + ")", args),
                         None, Gio.DBusCallFlags.NONE, 5000, None)


def screen_reader_enabled():
    return _call("Get", "org.a11y.Status", "ScreenReaderEnabled").unpack()[0]


def set_screen_reader_enabled(on):
    """Orca sets it when it starts and, killed, never clears it: later tests would see a reader."""
    _call("Set", "org.a11y.Status", "ScreenReaderEnabled", GLib.Variant("b", on))
