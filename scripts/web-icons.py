#!/usr/bin/env python3
"""The web page's PNG icons (platform/web/page/icon-192.png, icon-512.png, icon-maskable.png),
drawn from the same strokes as its icon.svg: sprayed dashes of the toy's four colours on black,
on a 64-unit grid. The maskable one keeps the strokes inside the middle 80 %, the part every
mask shows. Run it again after a change of icon.svg's strokes: scripts/web-icons.py OUT_FOLDER."""
import struct
import sys
import zlib

# icon.svg's paths: (colour, points), each a polyline of axis-parallel segments.
STROKES = [
    ((0xCC, 0xCC, 0xCC), [(6, 6), (58, 6)]),
    ((0x33, 0x33, 0xFF), [(6, 6), (6, 58)]),
    ((0x22, 0xCC, 0x22), [(6, 58), (58, 58), (58, 32)]),
    ((0xDD, 0xDD, 0xDD), [(30, 30), (58, 30)]),
    ((0xEE, 0x22, 0x22), [(58, 30), (58, 46)]),
]
WIDTH, DASH, GAP = 4, 2, 1  # stroke-width 4, stroke-dasharray "2 1"


def draw(size, inset):
    """Indices (0 black, 1.. the strokes' colours) of a size x size icon, the 64-unit grid
    scaled into the square inset from each edge by `inset` of the size."""
    pixels = bytearray(size * size)
    scale = size * (1 - 2 * inset) / 64
    origin = size * inset
    for index, (_, points) in enumerate(STROKES, start=1):
        run = 0.0  # how far along the path: the dashes go on round its corners
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            length = abs(x1 - x0) + abs(y1 - y0)
            dx, dy = (x1 > x0) - (x1 < x0), (y1 > y0) - (y1 < y0)
            for py in range(size):
                for px in range(size):
                    u, v = (px + 0.5 - origin) / scale, (py + 0.5 - origin) / scale
                    along = (u - x0) * dx + (v - y0) * dy
                    across = (u - x0) * dy - (v - y0) * dx
                    if 0 <= along < length and abs(across) < WIDTH / 2 and \
                            (run + along) % (DASH + GAP) < DASH:
                        pixels[py * size + px] = index
            run += length
    return pixels


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))
    palette = bytes([0, 0, 0]) + b''.join(bytes(colour) for colour, _ in STROKES)
    rows = b''.join(b'\0' + bytes(pixels[y * size:(y + 1) * size]) for y in range(size))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 3, 0, 0, 0)) +
            chunk(b'PLTE', palette) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


if __name__ == '__main__':
    folder = sys.argv[1] if len(sys.argv) > 1 else 'platform/web/page'
    for name, size, inset in [('icon-192.png', 192, 0), ('icon-512.png', 512, 0),
                              ('icon-maskable.png', 512, 0.1)]:
        with open(f'{folder}/{name}', 'wb') as out:
            out.write(png(size, draw(size, inset)))
