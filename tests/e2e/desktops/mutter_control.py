#!/usr/bin/env python3
"""Drives a running mutter through its own D-Bus interfaces, on the session bus.

mutter_control.py scale S      the one monitor at scale S (a temporary configuration)
mutter_control.py input        reads commands from stdin, one a line, and answers "ok" to each:
    move X Y          the pointer to device pixel coordinates X Y (fractions allowed) of the monitor
    button 1|0        the left button down or up
    key CODE 1|0      a key down or up, by Linux input event code
Absolute motion needs a screen cast stream of the monitor in the remote desktop session: its
coordinates are the stream's, the monitor's own device pixels at any scale.
"""
import sys

import dbus
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

BTN_LEFT = 0x110


def display_config(bus):
    return dbus.Interface(bus.get_object("org.gnome.Mutter.DisplayConfig",
                                         "/org/gnome/Mutter/DisplayConfig"),
                          "org.gnome.Mutter.DisplayConfig")


def set_scale(scale):
    config = display_config(dbus.SessionBus())
    serial, monitors, _logical, _props = config.GetCurrentState()
    connector = str(monitors[0][0][0])
    mode = next(m for m in monitors[0][1] if m[6].get("is-current"))
    if scale not in [float(s) for s in mode[5]]:
        sys.exit("mode %s offers no scale %s (only %s)" % (mode[0], scale, list(mode[5])))
    logical = [dbus.Struct((dbus.Int32(0), dbus.Int32(0), dbus.Double(scale), dbus.UInt32(0),
                            dbus.Boolean(True),
                            [dbus.Struct((connector, mode[0], dbus.Dictionary({}, signature="sv")))]),
                           signature=None)]
    # 1: temporary, as a test wants it; nothing is written to the user's monitors.xml.
    config.ApplyMonitorsConfig(serial, dbus.UInt32(1), logical, dbus.Dictionary({}, signature="sv"))


def run_input():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                           "/org/gnome/Mutter/RemoteDesktop"),
                            "org.gnome.Mutter.RemoteDesktop")
    session_path = remote.CreateSession()
    session_obj = bus.get_object("org.gnome.Mutter.RemoteDesktop", session_path)
    session = dbus.Interface(session_obj, "org.gnome.Mutter.RemoteDesktop.Session")
    session_id = session_obj.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                                 dbus_interface="org.freedesktop.DBus.Properties")
    cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", "/org/gnome/Mutter/ScreenCast"),
                          "org.gnome.Mutter.ScreenCast")
    cast_path = cast.CreateSession({"remote-desktop-session-id": session_id})
    cast_session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast_path),
                                  "org.gnome.Mutter.ScreenCast.Session")
    _serial, monitors, _logical, _props = display_config(bus).GetCurrentState()
    stream = cast_session.RecordMonitor(str(monitors[0][0][0]), {"cursor-mode": dbus.UInt32(0)})
    loop = GLib.MainLoop()
    added = []
    bus.add_signal_receiver(lambda node: (added.append(node), loop.quit()), "PipeWireStreamAdded",
                            "org.gnome.Mutter.ScreenCast.Stream", path=stream)
    session.Start()
    GLib.timeout_add(10000, loop.quit)
    loop.run()
    if not added:
        sys.exit("mutter started no screen cast stream")
    print("ready", flush=True)
    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        if words[0] == "move":
            session.NotifyPointerMotionAbsolute(stream, float(words[1]), float(words[2]))
        elif words[0] == "button":
            session.NotifyPointerButton(dbus.Int32(BTN_LEFT), words[1] == "1")
        elif words[0] == "key":
            session.NotifyKeyboardKeycode(dbus.UInt32(int(words[1])), words[2] == "1")
        else:
            print("unknown command: " + line.strip(), flush=True)
            continue
        print("ok", flush=True)
    session.Stop()


if __name__ == "__main__":
    if sys.argv[1:2] == ["scale"]:
        set_scale(float(sys.argv[2]))
    elif sys.argv[1:2] == ["input"]:
        run_input()
    else:
        sys.exit(__doc__)
