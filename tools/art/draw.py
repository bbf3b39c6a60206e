"""Small drawing kit for the interface art: supersampled canvases, gradients, soft shadows and
the vector pictograms shared by several sprites. Coordinates are in final pixels; each canvas
draws at `scale` times the size and shrinks once at the end, which gives clean anti-aliasing.
`density` (device pixels per final pixel) draws the same geometry for a denser screen: a canvas
of w x h final pixels then gives an image of w * density x h * density pixels."""
import math

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

# Palette.
NAVY_TOP = (44, 58, 104)
NAVY_BOT = (22, 28, 56)
NAVY_DEEP = (16, 20, 42)
ORANGE_TOP = (255, 166, 77)
ORANGE_BOT = (236, 92, 38)
ORANGE_EDGE = (176, 62, 22)
CREAM_TOP = (255, 251, 244)
CREAM_BOT = (240, 228, 212)
CREAM_EDGE = (196, 178, 158)
INK = (44, 42, 66)
WHITE = (255, 255, 255)
GOLD_TOP = (255, 224, 92)
GOLD_BOT = (246, 166, 30)
GOLD_EDGE = (190, 112, 10)
RED_TOP = (255, 102, 102)
RED_BOT = (214, 40, 58)
RED_EDGE = (140, 18, 34)
GREEN_TOP = (128, 232, 120)
GREEN_BOT = (40, 170, 78)
GREEN_EDGE = (20, 108, 46)
GREY_TOP = (190, 194, 204)
GREY_BOT = (112, 118, 134)
GREY_EDGE = (70, 74, 88)


def lerp(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


# The density the drawings are made for: 1, or a variant's 2 or 3 (set by make_ui.py per pass).
density = 1


class Canvas:
    def __init__(self, w, h, scale=4):
        self.w, self.h, self.d = w, h, density
        # A denser variant has pixels enough of its own: two samples a pixel each way smooth it.
        self.s = scale if self.d == 1 else min(scale, 2) * self.d
        self.img = Image.new("RGBA", (w * self.s, h * self.s), (0, 0, 0, 0))

    # --- geometry -------------------------------------------------------------------------
    def p(self, *v):
        """Scales final-pixel coordinates to the canvas."""
        if len(v) == 1 and isinstance(v[0], (list, tuple)):
            v = v[0]
        return [x * self.s for x in v]

    def pts(self, points):
        return [(x * self.s, y * self.s) for x, y in points]

    def mask(self):
        m = Image.new("L", self.img.size, 0)
        return m, ImageDraw.Draw(m)

    # --- masks of shapes ------------------------------------------------------------------
    def rrect(self, box, r):
        m, d = self.mask()
        d.rounded_rectangle(self.p(box), radius=r * self.s, fill=255)
        return m

    def ellipse(self, box):
        m, d = self.mask()
        d.ellipse(self.p(box), fill=255)
        return m

    def circle(self, cx, cy, r):
        return self.ellipse((cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, width):
        return ImageChops.subtract(self.circle(cx, cy, r), self.circle(cx, cy, r - width))

    def poly(self, points):
        m, d = self.mask()
        d.polygon(self.pts(points), fill=255)
        return m

    def lines(self, points, width, closed=False):
        """A polyline with round caps and joints."""
        m, d = self.mask()
        pts = self.pts(points)
        if closed:
            pts = pts + [pts[0]]
        w = width * self.s
        d.line(pts, fill=255, width=int(round(w)), joint="curve")
        for x, y in pts:
            d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)
        return m

    def arc(self, cx, cy, r, start, end, width):
        m, d = self.mask()
        d.arc(self.p(cx - r, cy - r, cx + r, cy + r), start, end, fill=255,
              width=int(round(width * self.s)))
        # round caps
        w = width * self.s
        for a in (start, end):
            x = (cx + (r - width / 2) * math.cos(math.radians(a))) * self.s
            y = (cy + (r - width / 2) * math.sin(math.radians(a))) * self.s
            d.ellipse((x - w / 2, y - w / 2, x + w / 2, y + w / 2), fill=255)
        return m

    def text_mask(self, xy, text, font_path, size, anchor="mm", stroke=0.0):
        m, d = self.mask()
        font = ImageFont.truetype(font_path, int(round(size * self.s)))
        d.text(self.p(xy), text, font=font, fill=255, anchor=anchor,
               stroke_width=int(round(stroke * self.s)), stroke_fill=255)
        return m

    # --- painting -------------------------------------------------------------------------
    def vgrad(self, top, bottom, y0=0, y1=None):
        """A full-canvas vertical gradient, `top` at y0 and `bottom` at y1 (final pixels)."""
        y1 = self.h if y1 is None else y1
        W, H = self.img.size
        col = Image.new("RGBA", (1, H))
        for y in range(H):
            t = min(1.0, max(0.0, (y / self.s - y0) / max(1e-6, (y1 - y0))))
            col.putpixel((0, y), lerp(top, bottom, t) + (255,))
        return col.resize((W, H), Image.NEAREST)

    def fill(self, mask, paint, alpha=1.0):
        """Paints `paint` (a colour or an RGBA image) through `mask`."""
        if isinstance(paint, tuple):
            paint = Image.new("RGBA", self.img.size, paint[:3] + (255,))
        layer = paint.copy()
        a = ImageChops.multiply(layer.getchannel("A"), mask)
        if alpha < 1.0:
            a = a.point(lambda v: int(v * alpha))
        layer.putalpha(a)
        self.img = Image.alpha_composite(self.img, layer)

    def shadow(self, mask, dx=0.0, dy=2.0, blur=3.0, alpha=0.35, colour=(0, 0, 0)):
        m = mask.filter(ImageFilter.GaussianBlur(blur * self.s))
        m = ImageChops.offset(m, int(round(dx * self.s)), int(round(dy * self.s)))
        self.fill(m, colour, alpha)

    def glow(self, mask, blur, colour, alpha):
        self.fill(mask.filter(ImageFilter.GaussianBlur(blur * self.s)), colour, alpha)

    def _rank(self, mask, width, grow):
        """Max (grow) or min filter of `width` pixels, run only on the mask's neighbourhood."""
        k = int(round(width * self.s)) * 2 + 1
        bb = mask.getbbox()
        if bb is None:
            return mask.copy()
        pad = k + 2
        box = (max(0, bb[0] - pad), max(0, bb[1] - pad),
               min(mask.width, bb[2] + pad), min(mask.height, bb[3] + pad))
        f = ImageFilter.MaxFilter(k) if grow else ImageFilter.MinFilter(k)
        out = Image.new("L", mask.size, 0)
        out.paste(mask.crop(box).filter(f), box[:2])
        return out

    def outline_of(self, mask, width):
        """A band of `width` pixels around the outside of `mask`."""
        return ImageChops.subtract(self._rank(mask, width, True), mask)

    def erode(self, mask, width):
        return self._rank(mask, width, False)

    def clear(self, mask):
        """Makes the canvas transparent where `mask` is set."""
        a = ImageChops.subtract(self.img.getchannel("A"), mask)
        self.img.putalpha(a)

    def paste(self, other, x=0, y=0):
        """Composites another canvas of the same scale at (x, y) final pixels."""
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(other.img, (int(x * self.s), int(y * self.s)))
        self.img = Image.alpha_composite(self.img, layer)

    def result(self):
        size = (self.w * self.d, self.h * self.d)
        if self.img.size == size:
            return self.img
        return self.img.resize(size, Image.LANCZOS)


def intersect(a, b):
    return ImageChops.multiply(a, b)


def union(*masks):
    out = masks[0]
    for m in masks[1:]:
        out = ImageChops.lighter(out, m)
    return out


def minus(a, b):
    return ImageChops.subtract(a, b)


def shift(mask, c, dx, dy):
    return ImageChops.offset(mask, int(round(dx * c.s)), int(round(dy * c.s)))


def rotate_mask(mask, c, angle, cx, cy):
    return mask.rotate(angle, resample=Image.BICUBIC, center=(cx * c.s, cy * c.s))


# --- shape point lists (final pixels) ---------------------------------------------------------
def star_points(cx, cy, r_out, r_in=None, n=5, rot=-90):
    r_in = r_out * 0.45 if r_in is None else r_in
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart_points(cx, cy, size, steps=120):
    """The classic parametric heart, `size` pixels wide, centred on (cx, cy)."""
    pts = []
    k = size / 34.0
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * k, cy - (y + 2.5) * k))
    return pts


def rounded_poly_mask(c, points, r):
    """A polygon with softened corners (grown then shrunk)."""
    return c._rank(c._rank(c.poly(points), r, False), r, True)
