#!/usr/bin/python3
"""A screenshot of one KWin output for the end-to-end tests, through KWin's ScreenShot2 D-Bus API.

    kwin_screenshot.py OUTPUT FILE

Run on KWin's session bus (DBUS_SESSION_BUS_ADDRESS), KWin started with
KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1. KWin writes the output's pixels in device pixels into a
pipe; they are written to FILE as a binary PPM. A failure ends it with 1 and one line on stderr.
"""
import os
import sys
import threading

import dbus

# QImage's formats that KWin sends: 32-bit words 0xAARRGGBB (alpha ignored or premultiplied;
# a screenshot of an opaque desktop has it at 255).
ARGB32_FORMATS = {4, 5, 6}


def main():
    if len(sys.argv) != 3:
        print("usage: kwin_screenshot.py OUTPUT FILE", file=sys.stderr)
        sys.exit(2)
    output, path = sys.argv[1:]
    read_end, write_end = os.pipe()
    chunks = []

    def drain():
        while True:
            chunk = os.read(read_end, 1 << 20)
            if not chunk:
                return
            chunks.append(chunk)

    reader = threading.Thread(target=drain)
    reader.start()
    try:
        shot = dbus.Interface(dbus.SessionBus().get_object("org.kde.KWin", "/org/kde/KWin/ScreenShot2"),
                              "org.kde.KWin.ScreenShot2")
        result = shot.CaptureScreen(output, {"native-resolution": True}, dbus.types.UnixFd(write_end))
    except dbus.DBusException as error:
        os.close(write_end)
        reader.join()
        print(f"kwin_screenshot: {error.get_dbus_message()}", file=sys.stderr)
        sys.exit(1)
    os.close(write_end)
    reader.join()
    data = b"".join(chunks)
    width, height, stride = int(result["width"]), int(result["height"]), int(result["stride"])
    if int(result["format"]) not in ARGB32_FORMATS or len(data) < stride * height:
        print(f"kwin_screenshot: unexpected image: format {int(result['format'])}, "
              f"{len(data)} bytes for {width} x {height}", file=sys.stderr)
        sys.exit(1)
    pixels = bytearray(width * height * 3)
    for row in range(height):
        line = data[row * stride:row * stride + width * 4]
        out = memoryview(pixels)[row * width * 3:(row + 1) * width * 3]
        out[0::3] = line[2::4]  # little-endian 0xAARRGGBB: bytes B, G, R, A
        out[1::3] = line[1::4]
        out[2::3] = line[0::4]
    with open(path, "wb") as image:
        image.write(b"P6\n%d %d\n255\n" % (width, height))
        image.write(pixels)


if __name__ == "__main__":
    main()
