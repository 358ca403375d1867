#!/usr/bin/python3
"""Keys, pointer and screenshots for the end-to-end tests under mutter, through its D-Bus API.

    mutter_remote.py

Run on mutter's session bus (DBUS_SESSION_BUS_ADDRESS), with PipeWire on the same runtime
folder. It opens a remote-desktop session and a screen cast of every monitor linked to it (the
pointer is placed through a monitor's stream; a new session after each keep or scale), then reads one command a line from stdin and
answers "done" on stdout once mutter has it:

    key CODE 1|0          an evdev key code down or up
    hold CODE SECONDS     down, that long, up
    motion X Y            the pointer to X, Y in the desktop's global (logical) coordinates
    button CODE 1|0       a pointer button (evdev code, 272 the left one) down or up
    shot MONITOR FILE     the monitor (a connector, Meta-0) as a binary PPM, in device pixels
    keep MONITOR SCALE    that monitor alone at that scale, at 0, 0: the others are disabled, and
                          their outputs go away
    scale MONITOR SCALE   that monitor at the scale of its mode nearest to SCALE, the others as
                          they are; fractional scales need the experimental setting
                          scale-monitor-framebuffer

It first prints "monitors" and a line per monitor, "CONNECTOR X Y W H SCALE", and "ready".
A failure ends it with 1 and one line on stderr.
"""
import faulthandler
import os
import sys
import time

import dbus
import gi
from dbus.mainloop.glib import DBusGMainLoop

gi.require_version("Gst", "1.0")
gi.require_version("GstApp", "1.0")
from gi.repository import GLib, Gst, GstApp  # noqa: E402  (after the versions are chosen)

SHIFT = 42  # each new session loses its first key: a Shift tap takes that place


def fail(message):
    print(f"mutter_remote: {message}", file=sys.stderr)
    sys.exit(1)


def logical_monitors(bus):
    """(connector, x, y, width, height, scale) of each monitor in use."""
    _, monitors, logical, _ = display_config(bus).GetCurrentState()
    sizes = {}
    for (connector, *_), modes, _ in monitors:
        for mode in modes:
            if mode[6].get("is-current", False):
                sizes[str(connector)] = (int(mode[1]), int(mode[2]))
    found = []
    for x, y, scale, _, _, members, _ in logical:
        for connector, *_ in members:
            w, h = sizes.get(str(connector), (0, 0))
            found.append((str(connector), int(x), int(y), w, h, float(scale)))
    return found


def display_config(bus):
    return dbus.Interface(bus.get_object("org.gnome.Mutter.DisplayConfig",
                                         "/org/gnome/Mutter/DisplayConfig"),
                          "org.gnome.Mutter.DisplayConfig")


def keep_only(bus, connector, scale):
    """A monitors configuration of that monitor alone, at its current mode and that scale."""
    config = display_config(bus)
    serial, monitors, _, _ = config.GetCurrentState()
    current = [mode[0] for (name, *_), modes, _ in monitors if str(name) == connector
               for mode in modes if mode[6].get("is-current", False)]
    if not current:
        fail(f"no monitor {connector} with a current mode")
    logical = [(dbus.Int32(0), dbus.Int32(0), dbus.Double(scale), dbus.UInt32(0), True,
                [(connector, current[0], {})])]
    config.ApplyMonitorsConfig(serial, dbus.UInt32(1), logical, {})  # 1: temporarily


def rescale(bus, connector, scale):
    """The monitors as they are, but that one at the supported scale of its mode nearest to
    scale (mutter lists 1.7391 for 1.75 on 1920 x 1080), laid out again side by side from the
    left in their order, since a monitor's logical width changes with its scale."""
    config = display_config(bus)
    serial, monitors, logical, properties = config.GetCurrentState()
    modes = {}  # connector: (mode id, width, supported scales)
    for (name, *_), monitor_modes, _ in monitors:
        for mode in monitor_modes:
            if mode[6].get("is-current", False):
                modes[str(name)] = (mode[0], int(mode[1]), [float(s) for s in mode[5]])
    if connector not in modes:
        fail(f"no monitor {connector} with a current mode")
    logical_layout = int(properties.get("layout-mode", 1)) == 1  # else physical (2)
    config_rows, x = [], 0
    for _, y, old_scale, transform, primary, members, _ in sorted(logical, key=lambda m: m[0]):
        names = [str(member[0]) for member in members]
        new_scale = float(old_scale)
        if connector in names:
            new_scale = min(modes[connector][2], key=lambda s: abs(s - scale))
        config_rows.append((dbus.Int32(x), dbus.Int32(y), dbus.Double(new_scale), transform,
                            primary, [(name, modes[name][0], {}) for name in names]))
        width = modes[names[0]][1]
        x += round(width / new_scale) if logical_layout else width
    config.ApplyMonitorsConfig(serial, dbus.UInt32(1), config_rows, {})  # 1: temporarily


def one_frame(node, seconds):
    """One frame of the PipeWire stream (node) through a new pipeline: (width, height, BGRx
    bytes), or None when none came within that many seconds."""
    pipeline = Gst.parse_launch(f"pipewiresrc path={node} ! video/x-raw,format=BGRx ! "
                                "appsink name=sink sync=false")
    try:
        pipeline.set_state(Gst.State.PLAYING)
        sample = pipeline.get_by_name("sink").try_pull_sample(seconds * Gst.SECOND)
        if sample is None:
            return None
        caps = sample.get_caps().get_structure(0)
        width, height = caps.get_value("width"), caps.get_value("height")
        return width, height, sample.get_buffer().extract_dup(0, width * height * 4)
    finally:
        pipeline.set_state(Gst.State.NULL)


def screenshot(node, path):
    """One frame of a monitor's PipeWire stream (node), as the compositor has it now, as a PPM."""
    # A new consumer of the stream now and then gets no frame on a busy machine (the stream's
    # format never settles); a second pipeline does.
    # Each try waits up to 15 s: with 5 s a try, a screenshot on a loaded machine of two cores was
    # not taken at all.
    for _ in range(3):
        frame = one_frame(node, 15)
        if frame is not None:
            break
    else:
        fail(f"no frame from PipeWire node {node} in three tries of 15 s")
    width, height, data = frame
    if len(data) < width * height * 4:
        fail(f"a short frame from PipeWire node {node}: {len(data)} bytes")
    pixels = bytearray(width * height * 3)
    pixels[0::3] = data[2::4]  # BGRx: bytes B, G, R, unused
    pixels[1::3] = data[1::4]
    pixels[2::3] = data[0::4]
    with open(path, "wb") as image:
        image.write(b"P6\n%d %d\n255\n" % (width, height))
        image.write(pixels)


class Remote:
    """A remote-desktop session and a screen cast of every monitor linked to it."""

    def __init__(self, bus):
        self.bus = bus
        self.session = None
        self.open()

    def open(self):
        """A new session. mutter ends a monitor's stream, and with it the whole session, when
        the monitor's logical size or place changes (a new scale), so each change of the
        monitors is followed by a new session."""
        bus = self.bus
        self.monitors = logical_monitors(bus)
        remote = dbus.Interface(bus.get_object("org.gnome.Mutter.RemoteDesktop",
                                               "/org/gnome/Mutter/RemoteDesktop"),
                                "org.gnome.Mutter.RemoteDesktop")
        session_path = remote.CreateSession()
        session_object = bus.get_object("org.gnome.Mutter.RemoteDesktop", session_path)
        self.session = dbus.Interface(session_object, "org.gnome.Mutter.RemoteDesktop.Session")
        session_id = session_object.Get("org.gnome.Mutter.RemoteDesktop.Session", "SessionId",
                                        dbus_interface="org.freedesktop.DBus.Properties")
        cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast",
                                             "/org/gnome/Mutter/ScreenCast"),
                              "org.gnome.Mutter.ScreenCast")
        cast_session = dbus.Interface(
            bus.get_object("org.gnome.Mutter.ScreenCast",
                           cast.CreateSession({"remote-desktop-session-id": session_id})),
            "org.gnome.Mutter.ScreenCast.Session")
        self.streams, self.nodes = {}, {}
        for connector, *_ in self.monitors:
            self.streams[connector] = cast_session.RecordMonitor(connector, {})
            bus.add_signal_receiver(
                lambda node, c=connector, nodes=self.nodes: nodes.__setitem__(c, int(node)),
                "PipeWireStreamAdded", "org.gnome.Mutter.ScreenCast.Stream",
                path=self.streams[connector])
        self.session.Start()
        loop = GLib.MainLoop()
        deadline = time.monotonic() + 10
        def check():
            if len(self.nodes) == len(self.streams) or time.monotonic() > deadline:
                loop.quit()
                return False
            return True
        GLib.timeout_add(20, check)
        loop.run()
        if len(self.nodes) != len(self.streams):
            fail("mutter gave no PipeWire stream for every monitor (is PipeWire running?)")
        self.session.NotifyKeyboardKeycode(SHIFT, True)
        self.session.NotifyKeyboardKeycode(SHIFT, False)

    def reopen(self):
        """A new session after the monitors changed; the old one ended, or is ended here."""
        try:
            self.session.Stop()
        except dbus.DBusException:
            pass  # mutter ended it already
        self.open()

    def place(self, x, y):
        """The stream of the monitor holding x, y (global, logical), and x, y on it."""
        for connector, mx, my, w, h, scale in self.monitors:
            lw, lh = w / scale, h / scale
            if mx <= x < mx + lw and my <= y < my + lh:
                return self.streams[connector], x - mx, y - my
        fail(f"no monitor holds {x}, {y}")


def main():
    DBusGMainLoop(set_as_default=True)
    Gst.init(None)
    try:
        bus = dbus.SessionBus()
        remote = Remote(bus)
    except dbus.DBusException as error:
        fail(f"mutter's remote desktop: {error.get_dbus_message()}")

    print("monitors")
    for connector, x, y, w, h, scale in remote.monitors:
        print(connector, x, y, w, h, scale)
    print("ready", flush=True)

    # A command still running after 50 s (desktop_send gives up at 60) writes where it is to
    # $HELPER_STACKS, which desktop_send shows then.
    stacks = open(os.environ["HELPER_STACKS"], "w") if os.environ.get("HELPER_STACKS") else None
    for line in sys.stdin:
        words = line.split()
        session = remote.session
        if stacks is not None:
            stacks.write(f"--- {time.strftime('%H:%M:%S')} {line.strip()}\n")
            stacks.flush()
            faulthandler.dump_traceback_later(50, file=stacks)
        try:
            if words[:1] == ["key"] and len(words) == 3:
                session.NotifyKeyboardKeycode(int(words[1]), words[2] == "1")
            elif words[:1] == ["hold"] and len(words) == 3:
                session.NotifyKeyboardKeycode(int(words[1]), True)
                time.sleep(float(words[2]))
                session.NotifyKeyboardKeycode(int(words[1]), False)
            elif words[:1] == ["motion"] and len(words) == 3:
                session.NotifyPointerMotionAbsolute(*remote.place(float(words[1]),
                                                                  float(words[2])))
            elif words[:1] == ["button"] and len(words) == 3:
                session.NotifyPointerButton(int(words[1]), words[2] == "1")
            elif words[:1] == ["shot"] and len(words) == 3 and words[1] in remote.nodes:
                screenshot(remote.nodes[words[1]], words[2])
            elif words[:1] == ["keep"] and len(words) == 3:
                keep_only(bus, words[1], float(words[2]))
                remote.reopen()
            elif words[:1] == ["scale"] and len(words) == 3:
                rescale(bus, words[1], float(words[2]))
                remote.reopen()
            else:
                fail(f"unknown command: {line.strip()}")
        except dbus.DBusException as error:
            fail(f"{line.strip()}: {error.get_dbus_message()}")
        except (GLib.Error, OSError) as error:
            fail(f"{line.strip()}: {error}")
        if stacks is not None:
            faulthandler.cancel_dump_traceback_later()
        print("done", flush=True)


if __name__ == "__main__":
    main()
