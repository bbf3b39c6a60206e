#!/usr/bin/env python3
"""Draws the web app's icons (web/icons/*.png) from a few shapes; standard library only.

The picture: the game's two stacked photos on a dark ground, a ring marking a found difference.
Output is byte-for-byte the same on every run. Run it again after changing the drawing:
    python3 web/make-icons.py
"""
import math
import os
import struct
import zlib

BG = (29, 36, 48)
PHOTO = (94, 148, 196)
HILL = (82, 160, 96)
SUN = (245, 226, 140)
RING = (245, 197, 66)
SIZES = (180, 192, 512)
SS = 3  # samples per pixel along each axis


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(u, v):
    """Colour of the point (u, v) of the unit square. Shapes stay inside the central 80 %, the
    safe zone of a maskable icon."""
    c = BG
    for top in (0.17, 0.53):
        if inside_round_rect(u, v, 0.2, top, 0.8, top + 0.3, 0.035):
            c = PHOTO
            # a hill and a sun in each photo; the lower photo lacks the sun: the difference
            if v > top + 0.3 - 0.12 * (1 - ((u - 0.42) / 0.4) ** 2) and v <= top + 0.3:
                c = HILL
            if top < 0.5 and (u - 0.66) ** 2 + (v - (top + 0.09)) ** 2 <= 0.045 ** 2:
                c = SUN
    d = math.hypot(u - 0.66, v - 0.62)
    if 0.075 <= d <= 0.105:
        c = RING
    return c


def render(size):
    rows = []
    n = SS * SS
    for py in range(size):
        row = bytearray([0])  # filter type 0
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    col = colour_at((px + (sx + 0.5) / SS) / size, (py + (sy + 0.5) / SS) / size)
                    acc[0] += col[0]
                    acc[1] += col[1]
                    acc[2] += col[2]
            row += bytes((acc[0] // n, acc[1] // n, acc[2] // n))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
    os.makedirs(out, exist_ok=True)
    for size in SIZES:
        with open(os.path.join(out, "icon-%d.png" % size), "wb") as f:
            f.write(png(size, render(size)))


if __name__ == "__main__":
    main()
