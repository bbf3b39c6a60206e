#!/usr/bin/env python3
"""Draws the game's app icon from a few shapes; standard library only.

The picture: the game's two stacked photos on a dark ground, a ring marking a found difference.
  web/icons/icon-N.png                        full-bleed squares for the web app (maskable)
  packaging/icons/hicolor/NxN/apps/ID.png     the desktop icon: a rounded tile, transparent corners
  packaging/icons/hicolor/scalable/apps/ID.svg  the same tile as vector shapes
Output is byte-for-byte the same on every run. Run it again after changing the drawing:
    python3 tools/art/make_app_icons.py
"""
import math
import os
import struct
import zlib

APP_ID = "org.secondlook.game"
BG = (29, 36, 48)
PHOTO = (94, 148, 196)
HILL = (82, 160, 96)
SUN = (245, 226, 140)
RING = (245, 197, 66)
WEB_SIZES = (180, 192, 512)
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
SS = 3  # samples per pixel along each axis
SS_SMALL = 6  # small icons get more samples so the thin ring stays even

# The two photos: left, right, the top of each, height, corner radius (unit square).
PHOTO_X0, PHOTO_X1, PHOTO_TOPS, PHOTO_H, PHOTO_R = 0.2, 0.8, (0.17, 0.53), 0.3, 0.035
# The hill: a parabola y = base - HILL_H * (1 - ((u - HILL_U) / HILL_W) ** 2), base = photo bottom.
HILL_U, HILL_W, HILL_H = 0.42, 0.4, 0.12
SUN_U, SUN_DV, SUN_R = 0.66, 0.09, 0.045
RING_U, RING_V, RING_R0, RING_R1 = 0.66, 0.62, 0.075, 0.105
# The desktop tile: a rounded square with a small margin, as desktop icon themes draw them.
TILE_M, TILE_R = 0.04, 0.16


def inside_round_rect(x, y, x0, y0, x1, y1, r):
    if x < x0 or x > x1 or y < y0 or y > y1:
        return False
    cx = min(max(x, x0 + r), x1 - r)
    cy = min(max(y, y0 + r), y1 - r)
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def colour_at(u, v, tile):
    """Colour (RGBA) of the point (u, v) of the unit square. Shapes stay inside the central 80 %,
    the safe zone of a maskable icon. With tile, the ground is a rounded square, clear outside."""
    if tile and not inside_round_rect(u, v, TILE_M, TILE_M, 1 - TILE_M, 1 - TILE_M, TILE_R):
        return (0, 0, 0, 0)
    c = BG
    for top in PHOTO_TOPS:
        bottom = top + PHOTO_H
        if inside_round_rect(u, v, PHOTO_X0, top, PHOTO_X1, bottom, PHOTO_R):
            c = PHOTO
            # a hill and a sun in each photo; the lower photo lacks the sun: the difference
            if v > bottom - HILL_H * (1 - ((u - HILL_U) / HILL_W) ** 2) and v <= bottom:
                c = HILL
            if top < 0.5 and (u - SUN_U) ** 2 + (v - (top + SUN_DV)) ** 2 <= SUN_R ** 2:
                c = SUN
    d = math.hypot(u - RING_U, v - RING_V)
    if RING_R0 <= d <= RING_R1:
        c = RING
    return c + (255,)


def render(size, tile):
    rows = []
    ss = SS_SMALL if size <= 64 else SS
    n = ss * ss
    for py in range(size):
        row = bytearray([0])  # filter type 0
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(ss):
                for sx in range(ss):
                    col = colour_at((px + (sx + 0.5) / ss) / size, (py + (sy + 0.5) / ss) / size, tile)
                    a = col[3]
                    acc[0] += col[0] * a
                    acc[1] += col[1] * a
                    acc[2] += col[2] * a
                    acc[3] += a
            if tile:
                a = acc[3]
                rgb = [(acc[i] + a // 2) // a if a else 0 for i in range(3)]
                row += bytes(rgb + [(a + n // 2) // n])
            else:
                row += bytes(acc[i] // (255 * n) for i in range(3))
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, raw, alpha):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", size, size, 8, 6 if alpha else 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def svg():
    """The desktop tile as SVG on a 512 grid: the same shapes as colour_at."""
    s = 512

    def f(x):
        return "%g" % round(x * s, 3)

    def hexc(c):
        return "#%02x%02x%02x" % c

    def round_rect(x0, y0, x1, y1, r, fill, extra=""):
        return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s/>' % (
            f(x0), f(y0), f(x1 - x0), f(y1 - y0), f(r), fill, extra)

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
           % (s, s, s, s)]
    out.append("<defs>")
    for i, top in enumerate(PHOTO_TOPS):
        out.append('<clipPath id="p%d">%s</clipPath>' % (
            i, round_rect(PHOTO_X0, top, PHOTO_X1, top + PHOTO_H, PHOTO_R, "#000")))
    out.append("</defs>")
    out.append(round_rect(TILE_M, TILE_M, 1 - TILE_M, 1 - TILE_M, TILE_R, hexc(BG)))
    for i, top in enumerate(PHOTO_TOPS):
        bottom = top + PHOTO_H
        out.append(round_rect(PHOTO_X0, top, PHOTO_X1, bottom, PHOTO_R, hexc(PHOTO)))

        # The parabola from x0 to x1 as one quadratic curve: its control point is where the
        # tangents at both ends meet.
        def y(u):
            return bottom - HILL_H * (1 - ((u - HILL_U) / HILL_W) ** 2)

        def dy(u):
            return HILL_H * 2 * (u - HILL_U) / HILL_W ** 2

        u0, u1 = PHOTO_X0, PHOTO_X1
        um = (u0 + u1) / 2
        yc = y(u0) + dy(u0) * (um - u0)
        out.append('<path clip-path="url(#p%d)" fill="%s" d="M%s %s Q%s %s %s %s L%s %s L%s %sZ"/>' % (
            i, hexc(HILL), f(u0), f(y(u0)), f(um), f(yc), f(u1), f(y(u1)), f(u1), f(bottom), f(u0),
            f(bottom)))
        if top < 0.5:
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (
                f(SUN_U), f(top + SUN_DV), f(SUN_R), hexc(SUN)))
    out.append('<circle cx="%s" cy="%s" r="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (
        f(RING_U), f(RING_V), f((RING_R0 + RING_R1) / 2), hexc(RING), f(RING_R1 - RING_R0)))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    for size in WEB_SIZES:
        write(os.path.join(root, "web", "icons", "icon-%d.png" % size), png(size, render(size, False), False))
    hicolor = os.path.join(root, "packaging", "icons", "hicolor")
    for size in DESKTOP_SIZES:
        write(os.path.join(hicolor, "%dx%d" % (size, size), "apps", APP_ID + ".png"),
              png(size, render(size, True), True))
    write(os.path.join(hicolor, "scalable", "apps", APP_ID + ".svg"), svg().encode())


if __name__ == "__main__":
    main()
