#!/usr/bin/python3
"""Exec to the first frame a user sees on GNOME's and KDE's compositors, read from outside: the
monitor's centre (16 x 16 pixels) watched until it is no longer the desktop's background.

    desktop_visible.py mutter|kwin MONITOR RUNS CLIENT_A CLIENT_B
    desktop_visible.py mutter|kwin MONITOR hold COMMAND...

Run on the compositor's session bus (DBUS_SESSION_BUS_ADDRESS), as the compositor's user, with
WAYLAND_DISPLAY set; the clients are started from here, so the time from exec on is the
client's alone. How the centre is read:
  mutter  one screen cast of the monitor (a PipeWire stream read with GStreamer), started before
          the first exec and kept for every run; each frame is stamped as it arrives here. mutter
          sends a frame when the monitor is repainted, so this reads each picture the monitor
          shows, not a screenshot taken on request.
  kwin    org.kde.KWin.ScreenShot2's CaptureArea of the centre, polled back to back; a frame is
          stamped when its capture is in hand (KWin renders the area when it handles the call,
          at some time after it was asked for), as grim's polls on sway are. Its resolution is
          the capture's time, printed as poll_ms (the median over the runs).
The first form runs CLIENT_A, then CLIENT_B (each a path, started without arguments), RUNS
times, each until its window shows and then ended, the desktop's background back before the
next; it prints a line "visible_ms A B" per run (milliseconds from exec). The second starts the
command, prints "visible PID MS" once its window shows and stays until the command ends (a
SIGTERM is passed on). A failure ends it with 1 and one line on stderr.
"""
import os
import signal
import statistics
import subprocess
import sys
import threading
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop
import gi

gi.require_version("Gst", "1.0")
from gi.repository import Gst  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
import mutter_remote  # noqa: E402  the e2e tests' screen cast of a monitor

BOX = 16
SHOW_SECONDS = 5  # a client that shows nothing within this is a failure


def fail(message):
    print(f"desktop_visible: {message}", file=sys.stderr, flush=True)
    os._exit(1)


class StreamReader:
    """mutter: the centre of each frame of one screen cast of the monitor, as it arrives."""

    def __init__(self, bus, monitor):
        self.session, node = mutter_remote.screen_cast(bus, monitor)
        self.pipeline = Gst.parse_launch(f"pipewiresrc path={node} ! video/x-raw,format=BGRx ! "
                                         "appsink name=sink sync=false")
        self.sink = self.pipeline.get_by_name("sink")
        self.changed = threading.Condition()
        self.frames = []  # (arrival ns, centre bytes), the latest last
        self.pipeline.set_state(Gst.State.PLAYING)
        threading.Thread(target=self.pull, daemon=True).start()

    def pull(self):
        while True:
            sample = self.sink.try_pull_sample(Gst.SECOND // 10)
            if sample is None:
                continue
            at = time.monotonic_ns()
            caps = sample.get_caps().get_structure(0)
            width, height = caps.get_value("width"), caps.get_value("height")
            buffer = sample.get_buffer()
            stride = buffer.get_size() // height
            x0, y0 = (width - BOX) // 2, (height - BOX) // 2
            centre = b"".join(buffer.extract_dup((y0 + row) * stride + x0 * 4, BOX * 4)
                              for row in range(BOX))
            with self.changed:
                self.frames.append((at, centre))
                del self.frames[:-2]
                self.changed.notify_all()

    def first(self, after_ns, seen, deadline_ns):
        """(time, centre) of the first frame that arrived after after_ns whose centre seen(centre)
        accepts, or None at deadline_ns."""
        with self.changed:
            while True:
                for at, centre in self.frames:
                    if at > after_ns and seen(centre):
                        return at, centre
                left = (deadline_ns - time.monotonic_ns()) / 1e9
                if left <= 0:
                    return None
                self.changed.wait(left)

    def latest(self, seen, deadline_ns):
        """The centre of the latest frame once seen(centre) accepts it, or None at deadline_ns."""
        with self.changed:
            while not (self.frames and seen(self.frames[-1][1])):
                left = (deadline_ns - time.monotonic_ns()) / 1e9
                if left <= 0:
                    return None
                self.changed.wait(left)
            return self.frames[-1][1]

    def resolution(self):
        return None


class PollReader:
    """KWin: the centre captured through ScreenShot2 again and again."""

    def __init__(self, bus, monitor):
        self.shot = dbus.Interface(bus.get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                                   "org.kde.KWin.ScreenShot2")
        # The output's place and size: a capture of the whole output once.
        width, height = self.capture_output(monitor)
        self.area = ((width - BOX) // 2, (height - BOX) // 2)
        self.poll_ns = []

    def capture_output(self, monitor):
        read_end, write_end = os.pipe()
        result = self.shot.CaptureScreen(monitor, {"native-resolution": True},
                                         dbus.types.UnixFd(write_end))
        os.close(write_end)
        while os.read(read_end, 1 << 20):
            pass
        os.close(read_end)
        return int(result["width"]), int(result["height"])

    def capture(self):
        read_end, write_end = os.pipe()
        asked = time.monotonic_ns()
        self.shot.CaptureArea(self.area[0], self.area[1], BOX, BOX, {"native-resolution": True},
                              dbus.types.UnixFd(write_end))
        os.close(write_end)
        data = b""
        while chunk := os.read(read_end, 1 << 16):
            data += chunk
        os.close(read_end)
        now = time.monotonic_ns()
        self.poll_ns.append(now - asked)
        return now, data

    def first(self, after_ns, seen, deadline_ns):
        """As StreamReader.first; every capture here is asked for after after_ns."""
        while time.monotonic_ns() < deadline_ns:
            at, centre = self.capture()
            if seen(centre):
                return at, centre
        return None

    def latest(self, seen, deadline_ns):
        while time.monotonic_ns() < deadline_ns:
            centre = self.capture()[1]
            if seen(centre):
                return centre
        return None

    def resolution(self):
        return statistics.median(self.poll_ns) / 1e6 if self.poll_ns else None


def start(command):
    return subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)


def visible_ms(reader, background, command):
    """Starts the command and returns (process, milliseconds from exec to its first frame)."""
    started = time.monotonic_ns()
    process = start(command)
    found = reader.first(started, lambda centre: centre != background,
                         started + SHOW_SECONDS * 1_000_000_000)
    if found is None:
        process.kill()
        fail(f"{command[0]} showed nothing at the monitor's centre within {SHOW_SECONDS} s")
    return process, (found[0] - started) / 1e6


def end(process):
    process.terminate()
    try:
        process.wait(5)
    except subprocess.TimeoutExpired:
        process.kill()
        fail(f"{process.args[0]} did not end within 5 s of SIGTERM")


def main():
    if len(sys.argv) < 5 or sys.argv[1] not in ("mutter", "kwin"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    kind, monitor, runs = sys.argv[1:4]
    DBusGMainLoop(set_as_default=True)
    Gst.init(None)
    try:
        bus = dbus.SessionBus()
        reader = StreamReader(bus, monitor) if kind == "mutter" else PollReader(bus, monitor)
    except dbus.DBusException as error:
        fail(f"{kind}: {error.get_dbus_message()}")
    background = reader.latest(lambda centre: True, time.monotonic_ns() + 10 * 1_000_000_000)
    if background is None:
        fail(f"no frame of {monitor} within 10 s")

    if runs == "hold":
        process, ms = visible_ms(reader, background, sys.argv[4:])
        signal.signal(signal.SIGTERM, lambda *_: process.terminate())
        print(f"visible {process.pid} {ms:.1f}", flush=True)
        os._exit(process.wait())

    clients = sys.argv[4:6]
    for _ in range(int(runs)):
        line = []
        for client in clients:
            process, ms = visible_ms(reader, background, [client])
            end(process)
            gone_by = time.monotonic_ns() + SHOW_SECONDS * 1_000_000_000
            if reader.latest(lambda centre: centre == background, gone_by) is None:
                fail(f"the desktop's background did not come back after {client} ended")
            line.append(f"{ms:.1f}")
        print("visible_ms", *line, flush=True)
    if reader.resolution() is not None:
        print(f"poll_ms {reader.resolution():.1f}", flush=True)
    os._exit(0)  # a pipewiresrc pipeline is not stopped: stopping it now and then never returns


if __name__ == "__main__":
    main()
