#!/usr/bin/python3
# A stand-in for a desktop's notification service, for the notify tests: owns
# org.freedesktop.Notifications on the bus at argv[1], prints "ready" once it does, and prints each
# Notify it is sent as one line: "notify", then the app, icon, summary, body and expiry, tab
# separated (the body's newlines and tabs as \n and \t).
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

INTERFACE = "org.freedesktop.Notifications"


def shown(text):
    return str(text).replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t")


class Notifications(dbus.service.Object):
    @dbus.service.method(INTERFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, expires):
        print("\t".join(["notify", shown(app), shown(icon), shown(summary), shown(body),
                         str(int(expires))]), flush=True)
        return 1

    @dbus.service.method(INTERFACE, out_signature="as")
    def GetCapabilities(self):
        return ["body"]

    @dbus.service.method(INTERFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("stand-in", "spray tests", "1", "1.2")


dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
bus = dbus.bus.BusConnection(sys.argv[1])
name = dbus.service.BusName(INTERFACE, bus, do_not_queue=True)
Notifications(bus, "/org/freedesktop/Notifications")
print("ready", flush=True)
GLib.MainLoop().run()
