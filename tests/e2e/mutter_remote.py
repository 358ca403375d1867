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
    shot MONITOR FILE     the monitor (a connector, Meta-0) as a binary PPM, in device pixels,
                          from a screen cast made for that screenshot alone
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
import subprocess
import sys
import threading
import time

import dbus
import gi
from dbus.mainloop.glib import DBusGMainLoop

gi.require_version("Gst", "1.0")
gi.require_version("GstApp", "1.0")
from gi.repository import GLib, Gst, GstApp  # noqa: E402  (after the versions are chosen)

SHIFT = 42  # each new session loses its first key: a Shift tap takes that place
# What a screenshot's failed tries saw, for the message of a screenshot that fails.
SHOT_LOG = os.path.join(os.environ.get("XDG_RUNTIME_DIR", "/tmp"), "screenshot-tries.log")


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


def one_frame(pipeline, seconds):
    """One frame of the pipeline's stream: (width, height, BGRx bytes), or None when none came
    within that many seconds. The pipeline is never stopped: this runs in a process of its own
    (frame_process), which ends without stopping it."""
    pipeline.set_state(Gst.State.PLAYING)
    sample = pipeline.get_by_name("sink").try_pull_sample(seconds * Gst.SECOND)
    if sample is None:
        note_pipeline(pipeline, f"no frame in {seconds} s")
        return None
    caps = sample.get_caps().get_structure(0)
    width, height = caps.get_value("width"), caps.get_value("height")
    return width, height, sample.get_buffer().extract_dup(0, width * height * 4)


def note_pipeline(pipeline, what):
    """What the pipeline said and where it stands, appended to $SHOT_LOG, for the failure's
    message."""
    words = [f"state {pipeline.get_state(0)[1].value_nick}"]
    bus = pipeline.get_bus()
    while (message := bus.pop()) is not None:
        if message.type in (Gst.MessageType.ERROR, Gst.MessageType.WARNING):
            error, debug = (message.parse_error() if message.type == Gst.MessageType.ERROR
                            else message.parse_warning())
            words.append(f"{message.type.first_value_nick}: {error.message} ({debug})")
        elif message.type == Gst.MessageType.STATE_CHANGED and message.src == pipeline:
            words.append("to " + message.parse_state_changed()[1].value_nick)
    with open(os.environ.get("SHOT_LOG", os.devnull), "a") as log:
        print(f"{time.strftime('%H:%M:%S')} {what}: " + "; ".join(words), file=log)


def frame_process(node, path):
    """mutter_remote.py frame NODE FILE: one frame of the stream as a PPM, exit 0; 3 when none
    came in 10 s. It ends at once (os._exit): stopping a pipewiresrc pipeline now and then never
    returns on a loaded machine, which held the whole helper past its callers' deadline."""
    Gst.init(None)
    pipeline = Gst.parse_launch(f"pipewiresrc path={node} ! video/x-raw,format=BGRx ! "
                                "appsink name=sink sync=false")

    def stuck():  # where it stands when the caller is about to end it
        note_pipeline(pipeline, "stuck for 11 s")
        os._exit(3)
    threading.Timer(11, stuck).start()
    frame = one_frame(pipeline, 10)
    if frame is None:
        os._exit(3)
    width, height, data = frame
    if len(data) < width * height * 4:
        print(f"mutter_remote: a short frame from PipeWire node {node}: {len(data)} bytes",
              file=sys.stderr, flush=True)
        os._exit(1)
    pixels = bytearray(width * height * 3)
    pixels[0::3] = data[2::4]  # BGRx: bytes B, G, R, unused
    pixels[1::3] = data[1::4]
    pixels[2::3] = data[0::4]
    with open(path, "wb") as image:
        image.write(b"P6\n%d %d\n255\n" % (width, height))
        image.write(pixels)
    os._exit(0)


def screen_cast(bus, connector):
    """A screen-cast session of its own recording the monitor (a connector, Meta-0), started:
    (session, PipeWire node), or fails when mutter gives no stream within 10 s."""
    cast = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast",
                                         "/org/gnome/Mutter/ScreenCast"),
                          "org.gnome.Mutter.ScreenCast")
    session = dbus.Interface(bus.get_object("org.gnome.Mutter.ScreenCast", cast.CreateSession({})),
                             "org.gnome.Mutter.ScreenCast.Session")
    nodes = []
    receiver = bus.add_signal_receiver(lambda node: nodes.append(int(node)),
                                       "PipeWireStreamAdded", "org.gnome.Mutter.ScreenCast.Stream",
                                       path=session.RecordMonitor(connector, {}))
    session.Start()
    wait_until(lambda: nodes, 10)
    receiver.remove()
    if not nodes:
        session.Stop()
        fail(f"mutter gave no PipeWire stream of {connector}")
    return session, nodes[0]


def screenshot(bus, connector, path):
    """The monitor (a connector, Meta-0) as the compositor has it now, as a PPM: one frame of a
    screen cast made for it alone. A stream that has given a few frames to consumers one after
    another stops giving any to the next (seen on a loaded 2-core machine after ten), and a new
    consumer of a new stream now and then gets none either, so each try has a stream of its own
    and a process of its own, given 12 s and ended when it takes longer (three of them fit in the
    60 s its caller waits)."""
    os.environ["SHOT_LOG"] = SHOT_LOG
    for _ in range(3):
        session, node = screen_cast(bus, connector)
        try:
            done = subprocess.run([sys.executable, __file__, "frame", str(node), path],
                                  stdin=subprocess.DEVNULL, timeout=12)
        except subprocess.TimeoutExpired:
            with open(SHOT_LOG, "a") as log:
                print(f"{time.strftime('%H:%M:%S')} ended after 12 s", file=log)
            continue
        finally:
            session.Stop()
        if done.returncode == 0:
            return
        if done.returncode != 3:
            sys.exit(1)  # it said why on stderr
    notes = ""
    if os.path.exists(SHOT_LOG):
        with open(SHOT_LOG) as log:
            notes = " | ".join(log.read().splitlines()[-3:])
    fail(f"no frame from a screen cast of {connector} in three tries: {notes}")


def wait_until(ready, seconds):
    """Runs the main loop (D-Bus signals) until ready() is true or that many seconds passed."""
    loop = GLib.MainLoop()
    deadline = time.monotonic() + seconds

    def check():
        if ready() or time.monotonic() > deadline:
            loop.quit()
            return False
        return True
    GLib.timeout_add(20, check)
    loop.run()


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
        wait_until(lambda: len(self.nodes) == len(self.streams), 10)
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
                screenshot(bus, words[1], words[2])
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
    if sys.argv[1:2] == ["frame"] and len(sys.argv) == 4:
        frame_process(sys.argv[2], sys.argv[3])
    main()
