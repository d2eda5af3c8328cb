"""A touch screen in a GNOME session, for the display tests (scripts/gnome-session.sh starts it
as the session's user): Mutter's remote desktop interface with a screen cast of the primary
monitor, whose stream gives the touch points their place, device pixels of the monitor.

Mutter makes its virtual touch screen at the first touch down and hands that touch to no one:
the seat gains touch only then, after the touch went by. So a first touch at the point given on
the command line makes the device, and the seat (XWayland's touch device with it) is then given
a moment to take it up.

Then one command a line on standard input, answered on standard output:
  down X Y    a finger (slot 0) down at X, Y
  move X Y    the finger moved to X, Y
  up          the finger lifted
  wait S      S seconds with nothing sent
  sync        answered with "ok" once every command before it was taken
"ready" says the touch screen is there; "error: ..." ends it. The session lasts as long as this
process's bus connection: it ends with standard input."""
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

REMOTE = "org.gnome.Mutter.RemoteDesktop"
CAST = "org.gnome.Mutter.ScreenCast"
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)


def call(name, path, interface, method, args=None, reply=None):
    return bus.call_sync(name, path, interface, method, args,
                         GLib.VariantType(reply) if reply else None, 0, 10000, None)


def answer(text):
    print(text, flush=True)


try:
    session = call(REMOTE, "/org/gnome/Mutter/RemoteDesktop", REMOTE, "CreateSession",
                   None, "(o)").unpack()[0]
    session_id = call(REMOTE, session, "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", (REMOTE + ".Session", "SessionId")),
                      "(v)").unpack()[0]
    cast = call(CAST, "/org/gnome/Mutter/ScreenCast", CAST, "CreateSession",
                GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                          GLib.Variant("s", session_id)},)),
                "(o)").unpack()[0]
    # "" is the primary monitor.
    stream = call(CAST, cast, CAST + ".Session", "RecordMonitor",
                  GLib.Variant("(sa{sv})", ("", {})), "(o)").unpack()[0]
    call(REMOTE, session, REMOTE + ".Session", "Start")

    def down(x, y):
        call(REMOTE, session, REMOTE + ".Session", "NotifyTouchDown",
             GLib.Variant("(sudd)", (stream, 0, float(x), float(y))))

    def move(x, y):
        call(REMOTE, session, REMOTE + ".Session", "NotifyTouchMotion",
             GLib.Variant("(sudd)", (stream, 0, float(x), float(y))))

    def up():
        call(REMOTE, session, REMOTE + ".Session", "NotifyTouchUp", GLib.Variant("(u)", (0,)))

    down(sys.argv[1], sys.argv[2])
    up()
    time.sleep(1)
    answer("ready")
    for line in sys.stdin:
        word, *args = line.split()
        if word == "down":
            down(*args)
        elif word == "move":
            move(*args)
        elif word == "up":
            up()
        elif word == "wait":
            time.sleep(float(args[0]))
        elif word == "sync":
            answer("ok")
        else:
            raise ValueError("no command " + word)
    call(REMOTE, session, REMOTE + ".Session", "Stop")
except (GLib.Error, ValueError, TypeError, IndexError) as e:
    answer("error: " + str(e))
    sys.exit(1)
