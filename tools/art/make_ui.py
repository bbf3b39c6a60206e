"""Draws every interface sprite that assets/sprites.tsv places under ui/, at the size listed there,
and again at 2 and 3 times that size for denser screens.

    /usr/bin/python3 tools/art/make_ui.py [--check] [--only NAME,...] [--out DIR]

The title is set in the game's own font (assets/fonts/game.otf). The word buttons are blank:
the game draws their words as text. Several sprites may share one file; a file is drawn by the
generator named after it. Every file but a few that scale exactly (see SINGLE) also gets density
variants, ui/NAME@2x.png and ui/NAME@3x.png, drawn from the same geometry at that many device
pixels per screen pixel; assets/densities.tsv lists them for the game, which picks a variant by
the screen's density and keeps the sprite table's 1x sizes. The PNGs carry no metadata, so the
same inputs give the same bytes. --check only verifies that every listed file and variant exists
with its size (a variant exactly K times the listed size) and an alpha channel, and that
densities.tsv is up to date; --out writes under another folder than assets/ (the tests use it to
compare a fresh drawing with the committed one).
"""
import argparse
import math
import os
import random
import sys

from PIL import Image, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import draw  # noqa: E402
import icons  # noqa: E402
from draw import (CREAM_BOT, CREAM_EDGE, CREAM_TOP, GOLD_BOT, GOLD_EDGE, GOLD_TOP,  # noqa: E402
                  GREEN_BOT, GREEN_EDGE, GREEN_TOP, GREY_BOT, GREY_EDGE, GREY_TOP, INK,
                  NAVY_BOT, NAVY_DEEP, NAVY_TOP, ORANGE_BOT, ORANGE_EDGE, ORANGE_TOP, RED_BOT,
                  RED_EDGE, RED_TOP, WHITE, Canvas, intersect, lerp, minus, union)

ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
FONT = os.path.join(ASSETS, "fonts", "game.otf")
LANGS = ["en", "es", "pt", "de", "ru", "zh"]
# Width kept free of words at the right of a switch, where the indicator lamp stands.
SWITCH_FREE = 40
# The densities drawn beyond 1x, and the files drawn at 1x only: never drawn (the hit areas),
# flat black (scales exactly) or development aids.
DENSITIES = (2, 3)
SINGLE = {"spr_spot", "spr_zone", "spr_fade", "spr_111", "spr_222", "spr_333", "spr_4", "spr_555"}
DENSITY_TABLE = "densities.tsv"

ORANGE = (ORANGE_TOP, ORANGE_BOT, ORANGE_EDGE)
CREAM = (CREAM_TOP, CREAM_BOT, CREAM_EDGE)
GOLD = (GOLD_TOP, GOLD_BOT, GOLD_EDGE)
RED = (RED_TOP, RED_BOT, RED_EDGE)
GREEN = (GREEN_TOP, GREEN_BOT, GREEN_EDGE)
GREY = (GREY_TOP, GREY_BOT, GREY_EDGE)
NAVY = ((70, 88, 150), (40, 52, 100), (20, 26, 58))
TEAL = ((88, 214, 200), (26, 150, 150), (12, 92, 96))
VIOLET = ((168, 132, 250), (104, 70, 200), (60, 36, 132))
BLUE = ((110, 170, 255), (46, 104, 222), (24, 58, 140))
PINK = ((255, 140, 180), (224, 62, 120), (140, 26, 72))


# --- reading the tables ------------------------------------------------------------------------
def read_manifest():
    rows = []
    with open(os.path.join(ASSETS, "sprites.tsv"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            name, path, w, h = line.rstrip("\n").split("\t")[:4]
            rows.append((name, path, int(w), int(h)))
    return rows


# --- common parts ------------------------------------------------------------------------------
def body(c, mask, colours, gloss=0.22, shadow=0.35, shadow_dy=2.0, border=1.0):
    """A raised surface: soft shadow, darker rim, vertical gradient, top highlight."""
    top, bot, edge = colours
    bb = mask.getbbox()
    y0, y1 = bb[1] / c.s, bb[3] / c.s
    if shadow:
        c.shadow(mask, dy=shadow_dy, blur=1.6, alpha=shadow)
    c.fill(mask, edge)
    inner = c.erode(mask, border)
    c.fill(inner, c.vgrad(top, bot, y0, y1))
    if gloss:
        upper = c.rrect((0, 0, c.w, y0 + (y1 - y0) * 0.48), 0)
        c.fill(intersect(c.erode(inner, 1.0), upper), WHITE, gloss * 0.6)
        # a thin light line along the top inner edge
        c.fill(minus(inner, c.erode(inner, 1.0)), WHITE, gloss * 0.8)
    return inner


def pictogram(c, mask, colour=WHITE, shade=0.3, dy=1.0):
    if shade:
        c.shadow(mask, dy=dy, blur=0.8, alpha=shade)
    c.fill(mask, colour)


def coloured_pictogram(c, mask, colours, outline=1.2, shade=0.35):
    """An icon with its own gradient and a darker rim (stars, hearts, trophies)."""
    top, bot, edge = colours
    bb = mask.getbbox()
    rim = union(mask, c.outline_of(mask, outline))
    c.shadow(rim, dy=1.5, blur=1.5, alpha=shade)
    c.fill(rim, edge)
    c.fill(mask, c.vgrad(top, bot, bb[1] / c.s, bb[3] / c.s))
    hi = intersect(mask, c.rrect((0, 0, c.w, (bb[1] + (bb[3] - bb[1]) * 0.4) / c.s), 0))
    c.fill(hi, WHITE, 0.18)


def round_button(size, colours, icon, icon_colour=WHITE, icon_scale=0.5):
    c = Canvas(size, size)
    r = size / 2 - 2.5
    m = c.circle(size / 2, size / 2 - 1, r)
    body(c, m, colours)
    pictogram(c, icon(c, size / 2, size / 2 - 1, r * icon_scale * 1.6), icon_colour,
              shade=0.25 if icon_colour == WHITE else 0.0)
    return c.result()


def font(size):
    return ImageFont.truetype(FONT, size)


def text_width(text, size, stroke):
    s = 4
    f = font(int(round(size * s)))
    bb = f.getbbox(text, stroke_width=int(round(stroke * s)))
    return (bb[2] - bb[0]) / s


# --- word buttons (the game draws the words) ----------------------------------------------------
def spr_button():
    c = Canvas(142, 50)
    body(c, c.rrect((2, 2, 140, 46), 18), ORANGE)
    return c.result()


def switch(reset):
    c = Canvas(132, 50)
    body(c, c.rrect((2, 2, 130, 46), 18), CREAM)
    # The socket: the indicator lamp (28x28) is drawn centred at x 116 of this image.
    sx, sy = 116, 25
    if reset:
        pictogram(c, icons.reset_arrow(c, sx, sy - 1, 11), RED_BOT, shade=0.0)
    else:
        c.fill(c.circle(sx, sy - 1, 16), CREAM_EDGE)
        c.fill(c.circle(sx, sy - 0.5, 15), c.vgrad((70, 74, 92), (120, 124, 140), sy - 16, sy + 15))
    return c.result()


# --- backgrounds ---------------------------------------------------------------------------------
def backdrop(seed, top=NAVY_TOP, bottom=NAVY_BOT, w=480, h=640, bokeh=14):
    """The house background: a deep blue gradient, a warm light from above and soft bokeh."""
    c = Canvas(w, h, scale=2)
    c.fill(c.rrect((0, 0, w, h), 0), c.vgrad(top, bottom))
    c.glow(c.ellipse((w * 0.5 - 260, -260, w * 0.5 + 260, 170)), 60, (255, 170, 110), 0.16)
    rng = random.Random(seed)
    for _ in range(bokeh):
        r = rng.uniform(18, 70)
        x, y = rng.uniform(-20, w + 20), rng.uniform(-20, h + 20)
        col = rng.choice([(255, 190, 130), (255, 255, 255), (140, 170, 255)])
        m = c.circle(x, y, r)
        c.glow(m, rng.uniform(1.5, 5), col, rng.uniform(0.03, 0.075))
        c.fill(c.ring(x, y, r - 0.5, 1.0), col, 0.025)
    # vignette
    edge = minus(c.rrect((0, 0, w, h), 0), c.ellipse((-w * 0.25, -h * 0.2, w * 1.25, h * 1.2)))
    c.glow(edge, 60, NAVY_DEEP, 0.5)
    return c


def card(c, box, radius=22, alpha=0.09):
    m = c.rrect(box, radius)
    c.shadow(m, dy=3, blur=6, alpha=0.25)
    c.fill(m, WHITE, alpha)
    c.fill(minus(m, c.erode(m, 1.2)), WHITE, 0.16)
    return m


def medallion(c, cx, cy, r, icon, colours=ORANGE):
    m = c.circle(cx, cy, r)
    c.glow(m, 10, (255, 160, 90), 0.22)
    body(c, m, colours, shadow=0.4, shadow_dy=3)
    pictogram(c, icon(c, cx, cy, r * 0.58), WHITE, shade=0.3)


def spr_menu_bg():
    c = backdrop(11)
    # a few tilted prints drifting in the corners, very faint
    for x, y, r, a in ((62, 560, 46, 14), (420, 585, 40, -12), (430, 250, 30, 18),
                       (48, 230, 26, -16)):
        c.fill(icons.photo(c, x, y, r, a), WHITE, 0.06)
    c.glow(c.ellipse((60, 60, 420, 200)), 40, (255, 180, 120), 0.10)
    return c.result()


def spr_splash():
    c = backdrop(5)
    c.glow(c.circle(240, 300, 160), 50, (255, 170, 100), 0.18)
    for dx, a, alpha in ((-34, 12, 0.55), (34, -10, 0.75)):
        m = icons.photo(c, 240 + dx, 215, 52, a)
        c.shadow(m, dy=3, blur=4, alpha=0.35)
        c.fill(m, WHITE, alpha)
    mg = icons.magnifier(c, 262, 232, 44, None)
    c.shadow(mg, dy=3, blur=3, alpha=0.4)
    c.fill(mg, ORANGE_TOP)
    logo = Canvas(400, 140, scale=2)
    draw_title(logo)
    c.paste(logo, 40, 300)
    return c.result()


def draw_title(c):
    """'Second Look' set in the game font: white and warm orange, with a dark rim and shadow."""
    words = [("Second", WHITE, WHITE), ("Look", ORANGE_TOP, ORANGE_BOT)]
    gap = 14
    size = 66
    while size > 20 and sum(text_width(w, size, size * 0.06) for w, _, _ in words) + gap > c.w - 40:
        size -= 1
    f = font(int(round(size * c.s)))
    hb = f.getbbox("H", anchor="ls")
    base = c.h / 2 - (hb[1] / c.s) / 2 - 4

    def set_words(x):
        out = []
        for word, top, bot in words:
            m = c.text_mask((x, base), word, FONT, size, anchor="ls", stroke=size * 0.06)
            out.append((m, top, bot))
            x += text_width(word, size, size * 0.06) + gap
        return out

    # set once, then again centred on the ink
    masks = set_words(0)
    bb = union(*[m for m, _, _ in masks]).getbbox()
    masks = set_words((c.w - (bb[2] - bb[0]) / c.s) / 2 - bb[0] / c.s)
    allm = union(*[m for m, _, _ in masks])
    rim = union(allm, c.outline_of(allm, 3.0))
    c.shadow(rim, dy=4, blur=4, alpha=0.45)
    c.fill(rim, (30, 30, 56))
    for m, top, bot in masks:
        bb = m.getbbox()
        c.fill(m, c.vgrad(top, bot, bb[1] / c.s, bb[3] / c.s))
    # an underline swoosh under "Look"
    lm = masks[1][0].getbbox()
    x0, x1 = lm[0] / c.s, lm[2] / c.s
    y = base + 14
    sw = c.lines([(x0 + 4, y + 2), ((x0 + x1) / 2, y + 6), (x1 - 2, y)], 4)
    c.shadow(sw, dy=2, blur=2, alpha=0.4)
    c.fill(sw, ORANGE_BOT)


def spr_title():
    c = Canvas(400, 140)
    draw_title(c)
    return c.result()


def spr_options_bg():
    c = backdrop(23)
    medallion(c, 240, 104, 40, icons.gear)
    card(c, (76, 186, 404, 414))
    for y, icon in ((230, icons.speaker), (300, icons.note), (370, icons.phone_vibrate)):
        m = c.circle(128, y, 22)
        c.fill(m, WHITE, 0.12)
        pictogram(c, icon(c, 128, y, 13), WHITE, shade=0.3)
    card(c, (76, 440, 404, 512), alpha=0.06)
    # the reset row: a warning sign
    warn = union(c.lines([(128, 467), (128, 477)], 3.2), c.circle(128, 483.5, 1.9),
                 c.lines([(128, 460), (142, 487), (114, 487)], 3.0, closed=True))
    pictogram(c, warn, (255, 196, 120), shade=0.3)
    return c.result()


def stat_rows():
    """Rows of the statistics screen: the text top of each value and its pictogram."""
    return [(305, "trophy"), (345, "broken"), (385, "bulb"), (425, "check"), (465, "cross")]


def draw_stat_icon(c, kind, cx, cy, r):
    if kind == "star":
        coloured_pictogram(c, icons.star(c, cx, cy, r), GOLD)
    elif kind == "trophy":
        coloured_pictogram(c, icons.trophy(c, cx, cy, r * 0.95), GOLD)
    elif kind == "broken":
        left, right = icons.broken_heart(c, cx, cy, r * 0.9)
        coloured_pictogram(c, union(left, right), RED)
    elif kind == "bulb":
        m = icons.bulb(c, cx, cy, r)
        coloured_pictogram(c, m, ((255, 244, 150), (250, 200, 40), (150, 110, 10)))
        c.fill(icons.bulb_rays(c, cx, cy, r * 1.1), GOLD_TOP)
    elif kind == "check":
        coloured_pictogram(c, icons.check(c, cx, cy, r * 0.95, r * 0.34), GREEN)
    elif kind == "cross":
        coloured_pictogram(c, icons.cross(c, cx, cy, r * 0.95, r * 0.32), RED)


def spr_stats_bg():
    c = backdrop(31)
    medallion(c, 240, 104, 40, icons.chart)
    # the score: value right-aligned at x 320, text top 200, digits about 28 px tall
    card(c, (96, 190, 384, 258), radius=22, alpha=0.12)
    draw_stat_icon(c, "star", 140, 224, 20)
    card(c, (96, 298, 384, 512), radius=20, alpha=0.07)
    for i, (y, kind) in enumerate(stat_rows()):
        if i % 2 == 0:
            c.fill(c.rrect((106, y + 4, 374, y + 40), 12), WHITE, 0.05)
        draw_stat_icon(c, kind, 140, y + 22, 16)
    return c.result()


def spr_credits_bg():
    c = backdrop(41)
    medallion(c, 240, 98, 38, icons.list_lines)
    card(c, (36, 160, 444, 604), alpha=0.08)
    return c.result()


def spr_pub_bg():
    c = backdrop(53, top=(60, 54, 110), bottom=(26, 22, 56))
    medallion(c, 240, 96, 40, icons.gamepad)
    card(c, (36, 160, 444, 604), alpha=0.08)
    return c.result()


def spr_ad_card():
    c = backdrop(67, bokeh=8)
    c.fill(c.rrect((0, 0, 480, 640), 0), (0, 0, 0), 0.35)
    m = c.rrect((44, 90, 436, 560), 26)
    c.shadow(m, dy=6, blur=10, alpha=0.5)
    c.fill(m, c.vgrad(CREAM_TOP, CREAM_BOT, 90, 560))
    art = c.rrect((64, 110, 416, 360), 18)
    c.fill(art, c.vgrad((255, 196, 120), (236, 92, 120), 110, 360))
    hills = intersect(art, union(c.ellipse((20, 270, 300, 470)), c.ellipse((200, 250, 520, 500))))
    c.fill(hills, (120, 56, 120), 0.55)
    c.fill(intersect(art, c.circle(320, 190, 36)), (255, 240, 200), 0.9)
    # The game's name and pitch are written at y 372 and 410 by the backend, the button's word
    # on the button; the close button sits on the card's top right corner.
    c.fill(c.rrect((120, 460, 360, 520), 30), c.vgrad(ORANGE_TOP, ORANGE_BOT, 460, 520))
    close = c.circle(428, 98, 22)
    c.shadow(close, dy=2, blur=4, alpha=0.4)
    c.fill(close, c.vgrad((92, 92, 104), (60, 60, 72), 76, 120))
    pictogram(c, icons.cross(c, 428, 98, 9), WHITE, shade=0.0)
    return c.result()


def spr_ad_banner():
    c = Canvas(320, 50)
    m = c.rrect((0.5, 0.5, 319.5, 49.5), 10)
    c.fill(m, c.vgrad(NAVY[0], NAVY[1]))
    c.fill(minus(m, c.erode(m, 1.5)), ORANGE_TOP, 0.8)
    ic = c.rrect((8, 7, 44, 43), 9)
    c.fill(ic, c.vgrad(ORANGE_TOP, ORANGE_BOT, 7, 43))
    pictogram(c, icons.gamepad(c, 26, 25, 13), WHITE, shade=0.0)
    for i in range(5):
        c.fill(icons.star(c, 66 + i * 22, 25, 8), GOLD_TOP)
    b = c.rrect((236, 11, 310, 39), 14)
    c.fill(b, c.vgrad(ORANGE_TOP, ORANGE_BOT, 11, 39))
    pictogram(c, icons.download(c, 273, 25, 9), WHITE, shade=0.0)
    return c.result()


# --- play screen -----------------------------------------------------------------------------------
def spr_play_bg():
    c = backdrop(3, top=(30, 38, 72), bottom=(18, 22, 46), bokeh=0)
    # HUD strip
    hud = c.rrect((0, 488, 480, 640), 0)
    c.fill(hud, c.vgrad((52, 66, 116), (26, 32, 64), 488, 640))
    c.fill(c.rrect((0, 488, 480, 491), 0), c.vgrad(ORANGE_TOP, ORANGE_BOT, 488, 491))
    c.fill(c.rrect((0, 491, 480, 497), 0), c.vgrad((0, 0, 0), (52, 66, 116), 491, 497), 0.35)
    # The HUD's grid: the round buttons' columns at x 39/120 and 360/440 mirror about x 240;
    # the mute button, the hints-left badge and the found-count pill share the row centred at
    # y 524 (the lives' top, 506, is the badge's and the pill's top). Lives and score plate,
    # centred on x 240; the score ends under the last life (x 274).
    plate = c.rrect((172, 498, 308, 570), 16)
    c.fill(plate, (0, 0, 0), 0.28)
    c.fill(minus(plate, c.erode(plate, 1)), WHITE, 0.10)
    # found count pill and hints-left badge
    for box, r in (((402, 506, 478, 542), 18), ((94, 506, 146, 542), 18)):
        m = c.rrect(box, r)
        c.fill(m, (0, 0, 0), 0.28)
        c.fill(minus(m, c.erode(m, 1)), WHITE, 0.10)
    # soft sockets under the round buttons
    for x, y in ((39, 526), (120, 580), (360, 580)):
        c.glow(c.circle(x, y + 2, 30), 4, (0, 0, 0), 0.25)
    return c.result()


def spr_play_around():
    """What shows around the play screen on a taller or wider display: its background without
    the plates, the HUD's colour carried on from y 380 down, so that a copy mirrored below the
    screen continues its HUD strip and one mirrored above its dark top."""
    c = backdrop(3, top=(30, 38, 72), bottom=(18, 22, 46), bokeh=0)
    W, H = c.img.size
    ramp = Image.new("L", (1, H))
    for y in range(H):
        ramp.putpixel((0, y), int(round(255 * min(1.0, max(0.0, (y / c.s - 300) / 80.0)))))
    c.fill(ramp.resize((W, H)), c.vgrad((52, 66, 116), (26, 32, 64), 488, 640))
    return c.result()


# The plain art around the screens whose backgrounds hold pictures: the same backdrop, without
# them, so that it meets the screen's own edges exactly.
AROUND = {
    "spr_splash_around": lambda: backdrop(5).result(),
    "spr_options_around": lambda: backdrop(23).result(),
    "spr_stats_around": lambda: backdrop(31).result(),
    "spr_credits_around": lambda: backdrop(41).result(),
    "spr_pub_around": lambda: backdrop(53, top=(60, 54, 110), bottom=(26, 22, 56)).result(),
    "spr_play_around": spr_play_around,
}


def spr_found():
    c = Canvas(40, 40)
    ring = c.ring(20, 20, 17, 4.2)
    rim = union(ring, c.outline_of(ring, 1.3))
    c.fill(rim, WHITE, 0.95)
    c.fill(ring, c.vgrad(GREEN_TOP, GREEN_BOT, 3, 37))
    c.fill(c.outline_of(rim, 0.8), (0, 0, 0), 0.35)
    return c.result()


def spr_miss():
    c = Canvas(32, 32)
    x = icons.cross(c, 16, 16, 22, 6.5)
    rim = union(x, c.outline_of(x, 1.6))
    c.shadow(rim, dy=1, blur=1, alpha=0.4)
    c.fill(rim, WHITE)
    c.fill(x, c.vgrad(RED_TOP, RED_BOT, 4, 28))
    return c.result()


def spr_life():
    c = Canvas(24, 24)
    h = icons.heart(c, 12, 12.5, 10.5)
    rim = union(h, c.outline_of(h, 1.0))
    c.fill(rim, RED_EDGE)
    c.fill(h, c.vgrad(RED_TOP, RED_BOT, 3, 22))
    c.fill(c.ellipse((5.5, 6.5, 10, 10)), WHITE, 0.55)
    return c.result()


def spr_hint_circle():
    c = Canvas(56, 56)
    ring = c.ring(28, 28, 24, 4)
    c.glow(ring, 2.5, GOLD_TOP, 0.9)
    c.fill(union(ring, c.outline_of(ring, 1.0)), (120, 70, 0), 0.5)
    c.fill(ring, c.vgrad(GOLD_TOP, GOLD_BOT, 4, 52))
    return c.result()


def spr_info():
    c = Canvas(32, 32)
    m = c.circle(16, 16, 13)
    c.shadow(m, dy=1, blur=1.2, alpha=0.4)
    c.fill(m, NAVY_DEEP, 0.6)
    c.fill(c.ring(16, 16, 13, 1.6), WHITE, 0.9)
    c.fill(icons.info(c, 16, 16.5, 10), WHITE)
    return c.result()


def spr_bar():
    c = Canvas(480, 8)
    m = c.rrect((0, 1, 480, 7), 3)
    c.fill(m, c.vgrad(ORANGE_TOP, ORANGE_BOT, 1, 7))
    c.fill(c.rrect((0, 1, 480, 2.5), 1), WHITE, 0.3)
    return c.result()


def spr_caption():
    c = Canvas(140, 36)
    # ribbon tails behind the band
    for side in (-1, 1):
        x = 70 + side * 56
        tail = c.poly([(x, 8), (x + side * 14, 8), (x + side * 8, 21), (x + side * 14, 34),
                       (x, 34)])
        c.shadow(tail, dy=1, blur=1, alpha=0.35)
        c.fill(tail, ORANGE_EDGE)
    band = c.rrect((14, 1, 126, 30), 8)
    body(c, band, ORANGE, shadow=0.35)
    return c.result()


def plaque(c, box):
    m = c.rrect(box, 22)
    c.shadow(m, dy=4, blur=5, alpha=0.45)
    body(c, m, CREAM, shadow=0, border=1.5)
    return m


def three_stars(c, cx, cy, r):
    for dx, dy, k in ((-1.45, 0.3, 0.72), (1.45, 0.3, 0.72), (0, 0, 1.0)):
        coloured_pictogram(c, icons.star(c, cx + dx * r, cy + dy * r, r * k), GOLD, outline=1.6)


def sparkles(c, pts, colour=GOLD_TOP):
    for x, y, r in pts:
        c.fill(icons.star(c, x, y, r).copy(), colour)


def spr_win_first():
    c = Canvas(260, 120)
    plaque(c, (12, 18, 248, 108))
    three_stars(c, 130, 60, 30)
    sparkles(c, [(34, 36, 5), (226, 40, 6), (212, 92, 4), (48, 90, 4)])
    return c.result()


def broken_heart_badge(c, cx, cy, r):
    left, right = icons.broken_heart(c, cx, cy, r)
    for part in (left, right):
        coloured_pictogram(c, part, RED, outline=1.6)


def spr_lose_first():
    c = Canvas(260, 120)
    plaque(c, (12, 18, 248, 108))
    broken_heart_badge(c, 130, 62, 32)
    return c.result()


def spr_win():
    c = Canvas(340, 380)
    # the words "level complete" and the level's points go at y 80-136 of this image (written by
    # the game); buttons stand centred at x 170, y 165, 245 and 325
    plaque(c, (8, 40, 332, 372))
    band = c.rrect((40, 20, 300, 70), 25)
    body(c, band, NAVY, shadow=0.4)
    three_stars(c, 170, 40, 30)
    sparkles(c, [(52, 44, 5), (290, 46, 6)])
    return c.result()


def spr_lose():
    c = Canvas(340, 320)
    # buttons stand centred at x 170, y 95, 175 and 255 of this image
    plaque(c, (8, 40, 332, 312))
    m = c.circle(170, 34, 30)
    body(c, m, NAVY, shadow=0.4)
    broken_heart_badge(c, 170, 35, 20)
    return c.result()


# --- small buttons ---------------------------------------------------------------------------------
def spr_hint():
    c = Canvas(62, 62)
    m = c.circle(31, 30, 28.5)
    body(c, m, ORANGE)
    pictogram(c, icons.bulb(c, 31, 31, 17), WHITE)
    c.fill(icons.bulb_rays(c, 31, 31, 19), WHITE, 0.9)
    return c.result()


def spr_sound_off():
    return round_button(62, GREY, lambda c, x, y, r: icons.speaker(c, x, y, r, on=False),
                        icon_scale=0.55)


def spr_optionsoff():
    return lamp(GREY, glow=False)


def lamp(colours, glow=True):
    top, bot, edge = colours
    c = Canvas(28, 28)
    if glow:
        c.glow(c.circle(14, 14, 12), 2.0, top, 0.8)
    m = c.circle(14, 14, 10.5)
    c.fill(union(m, c.outline_of(m, 1.2)), edge)
    c.fill(m, c.vgrad(top, bot, 4, 24))
    c.fill(c.ellipse((8.5, 6.5, 15.5, 11.5)), WHITE, 0.6)
    return c.result()


def spr_tick():
    c = Canvas(36, 36)
    m = c.circle(18, 18, 14.5)
    rim = union(m, c.outline_of(m, 2.0))
    c.shadow(rim, dy=1.5, blur=1.2, alpha=0.45)
    c.fill(rim, WHITE)
    c.fill(m, c.vgrad(GREEN_TOP, GREEN_BOT, 4, 32))
    c.fill(icons.check(c, 18, 18.5, 10, 3.4), WHITE)
    return c.result()


def dev_ring(digit):
    def make():
        c = Canvas(36, 36)
        ring = c.ring(18, 18, 16.5, 3)
        c.fill(union(ring, c.outline_of(ring, 1)), (0, 0, 0), 0.6)
        c.fill(ring, (255, 60, 220))
        m = c.text_mask((18, 18), str(digit), FONT, 20, anchor="mm", stroke=1.0)
        c.fill(c.outline_of(m, 1.5), (0, 0, 0), 0.8)
        c.fill(m, (255, 255, 255))
        return c.result()
    return make


def empty(w, h):
    return lambda: Image.new("RGBA", (w * draw.density, h * draw.density), (0, 0, 0, 0))


def spr_fade():
    return Image.new("RGBA", (480 * draw.density, 640 * draw.density), (0, 0, 0, 255))


# --- level select ----------------------------------------------------------------------------------
def bar_pattern(c, y0, y1):
    for i in range(-2, 30):
        x = i * 22
        c.fill(c.poly([(x, y0), (x + 10, y0), (x + 10 + (y1 - y0), y1), (x + (y1 - y0), y1)]),
               WHITE, 0.04)


def spr_ls_back():
    c = Canvas(480, 112, scale=2)
    c.fill(c.rrect((0, 0, 480, 112), 0), c.vgrad(ORANGE_TOP, ORANGE_BOT, 0, 112))
    bar_pattern(c, 0, 108)
    c.fill(c.rrect((0, 108, 480, 112), 0), ORANGE_EDGE)
    c.fill(c.rrect((0, 0, 480, 2), 0), WHITE, 0.25)
    for dx, a, alpha in ((-16, 10, 0.55), (14, -8, 1.0)):
        m = icons.photo(c, 240 + dx, 54, 30, a)
        c.shadow(m, dy=2, blur=2, alpha=0.3)
        c.fill(m, WHITE, alpha)
    return c.result()


def spr_ls_top():
    c = Canvas(480, 8, scale=1)
    c.fill(c.rrect((0, 0, 480, 8), 0), c.vgrad((0, 0, 0), (0, 0, 0)))
    a = Image.new("L", (1, c.img.height))
    for y in range(c.img.height):
        a.putpixel((0, y), int(110 * (1 - y / c.s / 8.0) ** 2))
    c.img.putalpha(a.resize(c.img.size))
    return c.result()


def spr_ls_bot():
    c = Canvas(480, 64, scale=2)
    c.fill(c.rrect((0, 0, 480, 64), 0), c.vgrad(ORANGE_TOP, ORANGE_BOT, 0, 64))
    bar_pattern(c, 4, 64)
    c.fill(c.rrect((0, 0, 480, 4), 0), ORANGE_EDGE)
    c.fill(c.rrect((0, 4, 480, 5.5), 0), WHITE, 0.3)
    return c.result()


def spr_ls_cartel():
    c = backdrop(17, bokeh=18)
    return c.result()


def spr_frame():
    c = Canvas(188, 96)
    outer = c.rrect((0.5, 0.5, 187.5, 95.5), 10)
    c.fill(outer, c.vgrad(CREAM_TOP, CREAM_BOT, 0, 96))
    c.fill(minus(outer, c.erode(outer, 1)), CREAM_EDGE)
    # the thumbnail (176x64) covers x 6-182, y 4-68; its window is left clear
    window = c.rrect((6, 4, 182, 68), 3)
    c.fill(c.outline_of(window, 1.0), (0, 0, 0), 0.35)
    c.clear(window)
    # label strip, the frame's lower part: "Level N" and "N/5" are drawn on it in white
    strip = intersect(c.erode(outer, 1.5), c.rrect((0, 70, 188, 96), 0))
    c.fill(strip, c.vgrad(NAVY[0], NAVY[1], 70, 96))
    return c.result()


# --- promotion -------------------------------------------------------------------------------------
def app_icon(colours, icon, seed):
    def make():
        c = Canvas(84, 84)
        m = c.rrect((4, 3, 80, 79), 20)
        body(c, m, colours, shadow=0.4, shadow_dy=2.5)
        rng = random.Random(seed)
        for _ in range(3):
            x, y, r = rng.uniform(10, 74), rng.uniform(10, 74), rng.uniform(8, 20)
            c.fill(intersect(c.erode(m, 1), c.circle(x, y, r)), WHITE, 0.08)
        pictogram(c, icon(c, 42, 41, 22), WHITE, shade=0.3, dy=1.5)
        return c.result()
    return make


def spr_gplay():
    c = Canvas(142, 50)
    m = c.rrect((2, 2, 140, 46), 18)
    body(c, m, GREEN)
    ic = c.circle(27, 24, 15)
    c.fill(ic, WHITE, 0.95)
    c.fill(icons.play_triangle(c, 28.5, 24, 10), GREEN_BOT)
    for i in range(5):
        s = icons.star(c, 58 + i * 17, 24, 7.5)
        c.shadow(s, dy=1, blur=0.6, alpha=0.3)
        c.fill(s, WHITE)
    return c.result()


def generators():
    g = {
        "spr_spot": empty(36, 36),
        "spr_zone": empty(480, 236),
        "spr_111": dev_ring(1), "spr_222": dev_ring(2), "spr_333": dev_ring(3),
        "spr_4": dev_ring(4), "spr_555": dev_ring(5),
        "spr_found": spr_found, "spr_miss": spr_miss, "spr_life": spr_life,
        "spr_hint": spr_hint, "spr_hint_circle": spr_hint_circle,
        "spr_zoomin": lambda: round_button(62, ORANGE, lambda c, x, y, r:
                                           icons.magnifier(c, x, y, r, "+"), icon_scale=0.6),
        "spr_zoomout": lambda: round_button(62, NAVY, lambda c, x, y, r:
                                            icons.magnifier(c, x, y, r, "-"), icon_scale=0.6),
        "spr_sound_on": lambda: round_button(62, ORANGE, icons.speaker, icon_scale=0.55),
        "spr_sound_off": spr_sound_off,
        "spr_info": spr_info, "spr_bar": spr_bar, "spr_caption": spr_caption,
        "spr_win_first": spr_win_first, "spr_lose_first": spr_lose_first,
        "spr_win": spr_win, "spr_lose": spr_lose,
        "spr_play_bg": spr_play_bg, "spr_splash": spr_splash, "spr_menu_bg": spr_menu_bg,
        "spr_title": spr_title, "spr_options_bg": spr_options_bg,
        "spr_optionsoff": spr_optionsoff,
        "spr_optionson1": lambda: lamp(GREEN), "spr_optionson2": lambda: lamp(GREEN),
        "spr_optionson3": lambda: lamp(GREEN),
        "spr_stats_bg": spr_stats_bg, "spr_credits_bg": spr_credits_bg,
        "spr_credits_button": lambda: round_button(48, CREAM, icons.list_lines,
                                                   icon_colour=ORANGE_BOT, icon_scale=0.5),
        "spr_exit": lambda: round_button(56, ORANGE, icons.back_arrow, icon_scale=0.55),
        "spr_ls_back": spr_ls_back, "spr_ls_top": spr_ls_top, "spr_ls_cartel": spr_ls_cartel,
        "spr_ls_bot": spr_ls_bot, "spr_frame": spr_frame, "spr_tick": spr_tick,
        "spr_fade": spr_fade, "spr_pub_bg": spr_pub_bg,
        "spr_pub1": app_icon(TEAL, icons.grid4, 1),
        "spr_pub2": app_icon(VIOLET, icons.star, 2),
        "spr_pub3": app_icon(PINK, icons.heart, 3),
        "spr_pub4": app_icon(BLUE, lambda c, x, y, r: icons.magnifier(c, x, y, r, None), 4),
        "spr_pub5": app_icon(GREEN, icons.gamepad, 5),
        "spr_pub6": app_icon(ORANGE, lambda c, x, y, r: icons.photo(c, x, y, r * 0.9), 6),
        "spr_fb": lambda: round_button(56, BLUE, icons.bubble_heart, icon_scale=0.55),
        "spr_tw": lambda: round_button(56, TEAL, icons.share, icon_scale=0.55),
        "spr_gp": lambda: round_button(56, GOLD, icons.star, icon_scale=0.6),
        "spr_more_small": lambda: round_button(36, ORANGE, icons.grid4, icon_scale=0.5),
        "spr_gplay": spr_gplay,
        "spr_ad_card": spr_ad_card, "spr_ad_banner": spr_ad_banner,
    }
    g.update({"spr_button": spr_button, "spr_switch": lambda: switch(False),
              "spr_switch_reset": lambda: switch(True)})
    g.update(AROUND)
    return g


def variant_path(path, k):
    """ui/x.png at density k: ui/x@kx.png."""
    stem, ext = os.path.splitext(path)
    return "%s@%dx%s" % (stem, k, ext)


def density_rows(files):
    """(file, densities) for every file drawn at more than 1x, in manifest order."""
    return [(path, DENSITIES) for path, (gen, _) in files.items() if gen not in SINGLE]


def density_table(files):
    lines = ["# Art drawn for denser screens, written by tools/art/make_ui.py: the file under assets/ and",
             "# the densities of its variants (device pixels per screen pixel); the variant of density K",
             "# is the file with @Kx before its extension, exactly K times the size sprites.tsv lists.",
             "# file\tdensities"]
    for path, ks in density_rows(files):
        lines.append("%s\t%s" % (path, " ".join(str(k) for k in ks)))
    return "\n".join(lines) + "\n"


def save_png(img, path):
    """Writes a PNG with no text chunks or timestamps; RGBA always, so every sprite has alpha."""
    img = img.convert("RGBA")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, "PNG", optimize=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--only", default="")
    ap.add_argument("--out", default=ASSETS)
    args = ap.parse_args()
    rows = [r for r in read_manifest() if r[1].startswith("ui/")]
    only = set(filter(None, args.only.split(",")))
    gens = generators()
    bad = done = 0
    files = {}  # path -> (generator name, size), in manifest order
    for name, path, w, h in rows:
        gen = os.path.splitext(os.path.basename(path))[0]
        if path in files and files[path][1] != (w, h):
            print("%s listed at %s and at %s" % (path, files[path][1], (w, h)))
            bad += 1
        files.setdefault(path, (gen, (w, h)))
    extra = dict(density_rows(files))
    table = os.path.join(args.out, DENSITY_TABLE)
    if args.check:
        for path, (gen, (w, h)) in files.items():
            for k in (1,) + tuple(extra.get(path, ())):
                f = path if k == 1 else variant_path(path, k)
                out = os.path.join(args.out, f)
                if not os.path.exists(out):
                    print("missing", f)
                    bad += 1
                    continue
                with Image.open(out) as im:
                    if im.size != (w * k, h * k) or im.mode != "RGBA":
                        print("wrong", f, im.size, im.mode, "want", (w * k, h * k))
                        bad += 1
        have = open(table, encoding="utf-8").read() if os.path.exists(table) else None
        if have != density_table(files):
            print("%s is not what the manifest gives: run tools/art/make_ui.py" % DENSITY_TABLE)
            bad += 1
    else:
        for path, (gen, size) in files.items():
            if only and gen not in only:
                continue
            if gen not in gens:
                print("no drawing for", path)
                bad += 1
                continue
            for k in (1,) + tuple(extra.get(path, ())):
                draw.density = k
                img = gens[gen]()
                draw.density = 1
                want = (size[0] * k, size[1] * k)
                if img.size != want:
                    print("drew %s at %s, listed %s at %dx" % (gen, img.size, want, k))
                    bad += 1
                    continue
                save_png(img, os.path.join(args.out, path if k == 1 else variant_path(path, k)))
                done += 1
        with open(table, "w", encoding="utf-8", newline="\n") as f:
            f.write(density_table(files))
    drawn = {g for g, _ in files.values()}
    for name in sorted(only - drawn):
        print("not a ui file of the manifest:", name)
        bad += 1
    for name in sorted(set(gens) - drawn):
        print("drawing without a manifest row:", name)
        bad += 1
    if bad:
        sys.exit(1)
    print("%d files checked" % len(files) if args.check else "%d images written" % done)


if __name__ == "__main__":
    main()
