"""Pictograms as masks. Each takes a canvas, a centre and a radius (half the icon's size, in
final pixels) and returns an L mask of the canvas's size."""
import math

from draw import (heart_points, intersect, minus, rotate_mask, rounded_poly_mask, shift,
                  star_points, union)


def star(c, cx, cy, r):
    return rounded_poly_mask(c, star_points(cx, cy, r, r * 0.48), r * 0.06)


def heart(c, cx, cy, r):
    return c.poly(heart_points(cx, cy, 2 * r))


def broken_heart(c, cx, cy, r):
    """The two halves of a heart split by a zigzag crack, pulled apart and tilted."""
    h = heart(c, cx, cy, r)
    zig = [(cx + 0.05 * r, cy - 1.2 * r), (cx - 0.18 * r, cy - 0.35 * r),
           (cx + 0.2 * r, cy + 0.05 * r), (cx - 0.12 * r, cy + 0.5 * r),
           (cx, cy + 0.86 * r), (cx, cy + 1.3 * r)]
    left_region = c.poly([(cx - 2 * r, cy - 2 * r)] + zig + [(cx - 2 * r, cy + 2 * r)])
    gap = c.lines(zig, r * 0.1)
    left = minus(intersect(h, left_region), gap)
    right = minus(minus(h, left_region), gap)
    left = rotate_mask(left, c, 8, cx, cy + r)
    right = rotate_mask(right, c, -8, cx, cy + r)
    return shift(left, c, -0.08 * r, 0), shift(right, c, 0.08 * r, 0)


def bulb(c, cx, cy, r):
    glass = union(c.circle(cx, cy - 0.22 * r, 0.62 * r),
                  c.poly([(cx - 0.42 * r, cy + 0.1 * r), (cx + 0.42 * r, cy + 0.1 * r),
                          (cx + 0.26 * r, cy + 0.5 * r), (cx - 0.26 * r, cy + 0.5 * r)]))
    base = union(c.rrect((cx - 0.28 * r, cy + 0.58 * r, cx + 0.28 * r, cy + 0.72 * r), 0.06 * r),
                 c.rrect((cx - 0.22 * r, cy + 0.78 * r, cx + 0.22 * r, cy + 0.92 * r), 0.07 * r))
    return union(glass, base)


def bulb_rays(c, cx, cy, r):
    rays = []
    for a in (-150, -115, -65, -30):
        x0 = cx + 0.78 * r * math.cos(math.radians(a))
        y0 = cy - 0.22 * r + 0.78 * r * math.sin(math.radians(a))
        x1 = cx + 0.98 * r * math.cos(math.radians(a))
        y1 = cy - 0.22 * r + 0.98 * r * math.sin(math.radians(a))
        rays.append(c.lines([(x0, y0), (x1, y1)], 0.1 * r))
    return union(*rays)


def trophy(c, cx, cy, r):
    cup = intersect(c.ellipse((cx - 0.6 * r, cy - 1.25 * r, cx + 0.6 * r, cy + 0.35 * r)),
                    c.poly([(cx - r, cy - 0.8 * r), (cx + r, cy - 0.8 * r),
                            (cx + r, cy + r), (cx - r, cy + r)]))
    handles = union(c.ring(cx - 0.6 * r, cy - 0.45 * r, 0.3 * r, 0.11 * r),
                    c.ring(cx + 0.6 * r, cy - 0.45 * r, 0.3 * r, 0.11 * r))
    stem = c.poly([(cx - 0.1 * r, cy + 0.3 * r), (cx + 0.1 * r, cy + 0.3 * r),
                   (cx + 0.16 * r, cy + 0.62 * r), (cx - 0.16 * r, cy + 0.62 * r)])
    base = c.rrect((cx - 0.42 * r, cy + 0.62 * r, cx + 0.42 * r, cy + 0.85 * r), 0.06 * r)
    return union(cup, handles, stem, base)


def check(c, cx, cy, r, width=None):
    width = 0.28 * r if width is None else width
    return c.lines([(cx - 0.6 * r, cy + 0.02 * r), (cx - 0.18 * r, cy + 0.45 * r),
                    (cx + 0.65 * r, cy - 0.45 * r)], width)


def cross(c, cx, cy, r, width=None):
    width = 0.28 * r if width is None else width
    k = 0.55 * r
    return union(c.lines([(cx - k, cy - k), (cx + k, cy + k)], width),
                 c.lines([(cx + k, cy - k), (cx - k, cy + k)], width))


def magnifier(c, cx, cy, r, sign=None):
    gx, gy, gr = cx - 0.15 * r, cy - 0.15 * r, 0.6 * r
    glass = c.ring(gx, gy, gr, 0.17 * r)
    a = math.radians(45)
    handle = c.lines([(gx + gr * 0.9 * math.cos(a), gy + gr * 0.9 * math.sin(a)),
                      (cx + 0.85 * r, cy + 0.85 * r)], 0.26 * r)
    m = union(glass, handle)
    k = 0.28 * r
    if sign in ("+", "-"):
        m = union(m, c.lines([(gx - k, gy), (gx + k, gy)], 0.14 * r))
    if sign == "+":
        m = union(m, c.lines([(gx, gy - k), (gx, gy + k)], 0.14 * r))
    return m


def speaker(c, cx, cy, r, on=True):
    x = cx - 0.35 * r
    body = union(c.rrect((x - 0.45 * r, cy - 0.25 * r, x, cy + 0.25 * r), 0.06 * r),
                 rounded_poly_mask(c, [(x - 0.1 * r, cy - 0.25 * r), (x + 0.35 * r, cy - 0.65 * r),
                                       (x + 0.35 * r, cy + 0.65 * r), (x - 0.1 * r, cy + 0.25 * r)],
                                   0.05 * r))
    if on:
        waves = union(c.arc(x + 0.35 * r, cy, 0.42 * r, -45, 45, 0.13 * r),
                      c.arc(x + 0.35 * r, cy, 0.75 * r, -45, 45, 0.13 * r))
    else:
        waves = cross(c, cx + 0.55 * r, cy, 0.5 * r, 0.15 * r)
    return union(body, waves)


def note(c, cx, cy, r):
    heads = union(c.ellipse((cx - 0.78 * r, cy + 0.3 * r, cx - 0.28 * r, cy + 0.72 * r)),
                  c.ellipse((cx + 0.12 * r, cy + 0.15 * r, cx + 0.62 * r, cy + 0.57 * r)))
    stems = union(c.lines([(cx - 0.34 * r, cy + 0.5 * r), (cx - 0.34 * r, cy - 0.55 * r)], 0.12 * r),
                  c.lines([(cx + 0.56 * r, cy + 0.35 * r), (cx + 0.56 * r, cy - 0.72 * r)], 0.12 * r))
    beam = c.poly([(cx - 0.4 * r, cy - 0.52 * r), (cx + 0.62 * r, cy - 0.78 * r),
                   (cx + 0.62 * r, cy - 0.5 * r), (cx - 0.4 * r, cy - 0.24 * r)])
    return union(heads, stems, beam)


def phone_vibrate(c, cx, cy, r):
    w, h = 0.42 * r, 0.78 * r
    case = minus(c.rrect((cx - w, cy - h, cx + w, cy + h), 0.14 * r),
                 c.rrect((cx - w + 0.13 * r, cy - h + 0.18 * r, cx + w - 0.13 * r, cy + h - 0.24 * r),
                         0.04 * r))
    dot = c.circle(cx, cy + h - 0.12 * r, 0.06 * r)
    zig = []
    for side in (-1, 1):
        x = cx + side * (w + 0.2 * r)
        zig.append(c.lines([(x, cy - 0.45 * r), (x + side * 0.14 * r, cy - 0.22 * r),
                            (x, cy), (x + side * 0.14 * r, cy + 0.22 * r), (x, cy + 0.45 * r)],
                           0.09 * r))
        x = cx + side * (w + 0.42 * r)
        zig.append(c.lines([(x, cy - 0.25 * r), (x + side * 0.12 * r, cy - 0.08 * r),
                            (x, cy + 0.1 * r), (x + side * 0.12 * r, cy + 0.27 * r)], 0.08 * r))
    return union(case, dot, *zig)


def gear(c, cx, cy, r, teeth=8):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else 0.76 * r
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return minus(rounded_poly_mask(c, pts, 0.05 * r), c.circle(cx, cy, 0.32 * r))


def info(c, cx, cy, r):
    return union(c.circle(cx, cy - 0.5 * r, 0.14 * r),
                 c.rrect((cx - 0.12 * r, cy - 0.22 * r, cx + 0.12 * r, cy + 0.62 * r), 0.05 * r))


def back_arrow(c, cx, cy, r):
    return union(c.lines([(cx - 0.6 * r, cy), (cx + 0.6 * r, cy)], 0.24 * r),
                 c.lines([(cx - 0.05 * r, cy - 0.55 * r), (cx - 0.6 * r, cy),
                          (cx - 0.05 * r, cy + 0.55 * r)], 0.24 * r))


def reset_arrow(c, cx, cy, r):
    arcm = c.arc(cx, cy, 0.75 * r, -20, 250, 0.22 * r)
    a = math.radians(-20)
    tx, ty = cx + 0.64 * r * math.cos(a), cy + 0.64 * r * math.sin(a)
    head = c.poly([(tx - 0.36 * r, ty - 0.05 * r), (tx + 0.34 * r, ty - 0.1 * r),
                   (tx + 0.05 * r, ty + 0.45 * r)])
    return union(arcm, head)


def share(c, cx, cy, r):
    a, b, d = (cx + 0.5 * r, cy - 0.55 * r), (cx - 0.5 * r, cy), (cx + 0.5 * r, cy + 0.55 * r)
    return union(c.lines([a, b, d], 0.12 * r), c.circle(*a, 0.24 * r), c.circle(*b, 0.24 * r),
                 c.circle(*d, 0.24 * r))


def bubble_heart(c, cx, cy, r):
    bub = union(c.rrect((cx - 0.85 * r, cy - 0.7 * r, cx + 0.85 * r, cy + 0.45 * r), 0.35 * r),
                c.poly([(cx - 0.45 * r, cy + 0.3 * r), (cx - 0.05 * r, cy + 0.3 * r),
                        (cx - 0.55 * r, cy + 0.85 * r)]))
    return minus(bub, heart(c, cx, cy - 0.12 * r, 0.42 * r))


def grid4(c, cx, cy, r):
    k, g = 0.42 * r, 0.08 * r
    ms = []
    for sx in (-1, 1):
        for sy in (-1, 1):
            x0 = cx + (g if sx > 0 else -g - 2 * k)
            y0 = cy + (g if sy > 0 else -g - 2 * k)
            ms.append(c.rrect((x0, y0, x0 + 2 * k, y0 + 2 * k), 0.16 * r))
    return union(*ms)


def chart(c, cx, cy, r):
    bars = [c.rrect((cx + (i - 1) * 0.55 * r - 0.2 * r, cy + 0.75 * r - hh * r,
                     cx + (i - 1) * 0.55 * r + 0.2 * r, cy + 0.75 * r), 0.06 * r)
            for i, hh in enumerate((0.8, 1.4, 1.05))]
    return union(*bars)


def photo(c, cx, cy, r, angle=0):
    """A photo print: frame with sun and mountains cut out."""
    w, h = r, 0.78 * r
    frame = c.rrect((cx - w, cy - h, cx + w, cy + h), 0.12 * r)
    inner = c.rrect((cx - w + 0.14 * r, cy - h + 0.14 * r, cx + w - 0.14 * r, cy + h - 0.14 * r),
                    0.05 * r)
    scene = union(c.poly([(cx - 0.86 * r, cy + 0.64 * r), (cx - 0.3 * r, cy - 0.1 * r),
                          (cx + 0.05 * r, cy + 0.3 * r), (cx + 0.35 * r, cy + 0.02 * r),
                          (cx + 0.86 * r, cy + 0.64 * r)]),
                  c.circle(cx + 0.42 * r, cy - 0.38 * r, 0.16 * r))
    m = union(minus(frame, inner), intersect(scene, inner))
    return rotate_mask(m, c, angle, cx, cy) if angle else m


def list_lines(c, cx, cy, r):
    ms = []
    for i, y in enumerate((-0.5, 0.0, 0.5)):
        ms.append(c.circle(cx - 0.6 * r, cy + y * r, 0.12 * r))
        ms.append(c.lines([(cx - 0.3 * r, cy + y * r), (cx + (0.7 - 0.2 * (i % 2)) * r, cy + y * r)],
                          0.18 * r))
    return union(*ms)


def gamepad(c, cx, cy, r):
    body = union(c.rrect((cx - 0.95 * r, cy - 0.45 * r, cx + 0.95 * r, cy + 0.45 * r), 0.45 * r),
                 c.circle(cx - 0.6 * r, cy + 0.3 * r, 0.38 * r),
                 c.circle(cx + 0.6 * r, cy + 0.3 * r, 0.38 * r))
    dpad = union(c.rrect((cx - 0.72 * r, cy - 0.07 * r, cx - 0.3 * r, cy + 0.07 * r), 0.03 * r),
                 c.rrect((cx - 0.58 * r, cy - 0.21 * r, cx - 0.44 * r, cy + 0.21 * r), 0.03 * r))
    btns = union(c.circle(cx + 0.42 * r, cy + 0.05 * r, 0.09 * r),
                 c.circle(cx + 0.62 * r, cy - 0.12 * r, 0.09 * r))
    return minus(body, union(dpad, btns))


def play_triangle(c, cx, cy, r):
    return rounded_poly_mask(c, [(cx - 0.45 * r, cy - 0.7 * r), (cx + 0.7 * r, cy),
                                 (cx - 0.45 * r, cy + 0.7 * r)], 0.08 * r)


def download(c, cx, cy, r):
    return union(c.lines([(cx, cy - 0.7 * r), (cx, cy + 0.2 * r)], 0.2 * r),
                 c.lines([(cx - 0.42 * r, cy - 0.2 * r), (cx, cy + 0.22 * r),
                          (cx + 0.42 * r, cy - 0.2 * r)], 0.2 * r),
                 c.lines([(cx - 0.7 * r, cy + 0.7 * r), (cx + 0.7 * r, cy + 0.7 * r)], 0.18 * r))
