#!/usr/bin/env python3
"""Draws the graphical-indicator images (16 x 16 PNG) into this folder.

Balls (plain and glass), squares and triangles in green, yellow, red, blue and grey. Shapes are
sampled 4 x 4 per pixel for smooth edges. Needs only the standard library; run it again after
changing a colour or a shape and commit the images.
"""
import math
import os
import struct
import zlib

SIZE = 16
SAMPLES = 4
COLOURS = {
    "green": (46, 160, 67),
    "yellow": (240, 196, 25),
    "red": (210, 45, 45),
    "blue": (40, 100, 210),
    "grey": (140, 140, 140),
}


def mix(a, b, t):
    return tuple(round(x + (y - x) * t) for x, y in zip(a, b))


def ball(x, y, colour, glass):
    cx = cy = SIZE / 2
    r = SIZE / 2 - 1.5
    d = math.hypot(x - cx, y - cy)
    if d > r:
        return None
    if d > r - 1.0:
        return mix(colour, (0, 0, 0), 0.35)  # rim
    # light from the top left
    shade = max(0.0, min(1.0, (math.hypot(x - cx + 2.5, y - cy + 2.5)) / (r * 1.6)))
    base = mix(mix(colour, (255, 255, 255), 0.35), mix(colour, (0, 0, 0), 0.25), shade)
    if glass:
        hx, hy = cx - 1.0, cy - 3.2
        if ((x - hx) / 4.2) ** 2 + ((y - hy) / 2.4) ** 2 <= 1.0:
            return mix(base, (255, 255, 255), 0.7)
    return base


def square(x, y, colour):
    lo, hi = 2.5, SIZE - 2.5
    if not (lo <= x <= hi and lo <= y <= hi):
        return None
    if x < lo + 1 or x > hi - 1 or y < lo + 1 or y > hi - 1:
        return mix(colour, (0, 0, 0), 0.35)
    return mix(colour, (255, 255, 255), 0.2 * (hi - y) / (hi - lo))


def triangle(x, y, colour):
    top, bottom = 2.5, SIZE - 3.0
    if y < top or y > bottom:
        return None
    half = (y - top) / (bottom - top) * (SIZE / 2 - 1.5)
    dx = abs(x - SIZE / 2)
    if dx > half:
        return None
    if dx > half - 1.2 or y > bottom - 1:
        return mix(colour, (0, 0, 0), 0.35)
    return colour


def render(shape):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            acc = [0, 0, 0]
            hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c is not None:
                        hits += 1
                        for i in range(3):
                            acc[i] += c[i]
            if hits:
                row += bytes([acc[0] // hits, acc[1] // hits, acc[2] // hits,
                              round(255 * hits / SAMPLES ** 2)])
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
            + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    images = {}
    for name, colour in COLOURS.items():
        images["bullet_ball_%s.png" % name] = lambda x, y, c=colour: ball(x, y, c, False)
        images["bullet_ball_glass_%s.png" % name] = lambda x, y, c=colour: ball(x, y, c, True)
        images["bullet_square_%s.png" % name] = lambda x, y, c=colour: square(x, y, c)
        images["bullet_triangle_%s.png" % name] = lambda x, y, c=colour: triangle(x, y, c)
    for file_name, shape in sorted(images.items()):
        with open(os.path.join(here, file_name), "wb") as out:
            out.write(png(render(shape)))


if __name__ == "__main__":
    main()
