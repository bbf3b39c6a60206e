"""Object-level edits for the difference pairs.

An edit finds the object under a point (a GrabCut segment seeded at the point), then
removes it (inpainting from its smooth surroundings), recolours it (its own segment, with
a change of brightness so it reads without colour vision), enlarges it, moves it, or adds a
second copy of it beside it. Every change is blended through the object's own soft matte
and stays inside REACH px of the point, so nothing else in the photo differs.

All functions work on float32 RGB photos (0-255) and are deterministic.
"""
import math

import cv2
import numpy as np

REACH = 28.0      # no change from this radius outwards (the content check allows 34)
# thresholds of what counts as an object and as plain ground; the loose set is tried only
# where a point has no edit under the strict one
STRICT = dict(encl=12.0, contrast=14.0, area=120, plain=20.0, match=14.0, stands=15.0, busy=18.0, small_busy=26.0)
LOOSE = dict(encl=7.0, contrast=10.0, area=100, plain=28.0, match=20.0, stands=11.0, busy=24.0, small_busy=32.0)
T = dict(STRICT)
# recolouring reads as natural on made things (paint, cloth, signs), not on animals or plants
RECOLOUR = [True]


def loose(on):
    T.clear()
    T.update(LOOSE if on else STRICT)
HALF = 44         # half size of the working window
CIRCLE = 20.0     # the difference circle the floors are measured in
STRONG, MIN_STRONG, MIN_MEAN = 40.0, 150, 12.0
# margins over the floors, for what JPEG takes away
GEN_STRONG, GEN_MEAN = 175, 13.5


class Window:
    """The part of the photo around a point, with distances and the point's own cell."""

    def __init__(self, img, pt, others, labels):
        H, W = img.shape[:2]
        px, py = pt
        self.x0, self.y0 = max(0, px - HALF), max(0, py - HALF)
        self.x1, self.y1 = min(W, px + HALF + 1), min(H, py + HALF + 1)
        self.rgb = img[self.y0:self.y1, self.x0:self.x1].astype(np.float32)
        self.labels = [m[self.y0:self.y1, self.x0:self.x1] for m in labels]
        self.donors = []
        self.u8 = np.clip(np.rint(self.rgb), 0, 255).astype(np.uint8)
        self.lab = cv2.cvtColor(self.rgb / 255.0, cv2.COLOR_RGB2Lab)
        yy, xx = np.mgrid[self.y0:self.y1, self.x0:self.x1].astype(np.float32)
        self.cx, self.cy = px - self.x0, py - self.y0
        self.r = np.hypot(xx - px, yy - py)
        # pixels nearer to this point than to any other: two close points never share a change
        cell = np.ones(self.r.shape, bool)
        for (ox, oy) in others:
            cell &= self.r < np.hypot(xx - ox, yy - oy) - 1.0
        self.cell = cell
        self.allowed = (self.r < REACH - 1) & cell


def disk(r):
    return cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (2 * r + 1, 2 * r + 1))


def dilate(m, r):
    return cv2.dilate(m.astype(np.uint8), disk(r)) > 0


SCALES = (40, 100, 250, 600)


class Donor:
    """An object elsewhere in the photo that can be copied to a plain place."""

    def __init__(self, img, mask, y0, x0):
        self.img, self.mask, self.y0, self.x0 = img, mask, y0, x0
        lab = cv2.cvtColor(img / 255.0, cv2.COLOR_RGB2Lab)
        ring = dilate(mask, 5) & ~dilate(mask, 1)
        self.mean = lab[mask].mean(axis=0)
        self.around = lab[ring].mean(axis=0)
        ys, xs = np.nonzero(mask)
        self.cx, self.cy = xs.mean(), ys.mean()
        # the least it differs from its ring in any of eight sectors: a whole object, not a
        # piece of a bigger one, differs all round
        ry, rx = np.nonzero(ring)
        ang = ((np.arctan2(ry - self.cy, rx - self.cx) + np.pi) / (2 * np.pi) * 8).astype(int) % 8
        vals = lab[ry, rx]
        self.enclosed = min((float(np.linalg.norm(vals[ang == k].mean(axis=0) - self.mean))
                             for k in range(8) if (ang == k).sum() >= 6), default=0.0)


def donors(img, labels, pts):
    """Compact objects that stand out all round, away from the points."""
    out = []
    H, W = img.shape[:2]
    for lab in labels:
        n = lab.max() + 1
        flat = lab.ravel()
        area = np.bincount(flat, minlength=n)
        yy, xx = np.divmod(np.arange(flat.size), W)
        x0 = np.full(n, W)
        x1 = np.zeros(n, int)
        y0 = np.full(n, H)
        y1 = np.zeros(n, int)
        np.minimum.at(x0, flat, xx)
        np.maximum.at(x1, flat, xx)
        np.minimum.at(y0, flat, yy)
        np.maximum.at(y1, flat, yy)
        for k in np.nonzero((area >= 160) & (area <= 700))[0]:
            w, h = x1[k] - x0[k] + 1, y1[k] - y0[k] + 1
            if max(w, h) > 40 or min(w, h) < 8 or x0[k] < 8 or y0[k] < 8 or x1[k] > W - 9 or y1[k] > H - 9:
                continue
            cx, cy = (x0[k] + x1[k]) / 2, (y0[k] + y1[k]) / 2
            if any(math.hypot(cx - px, cy - py) < 45 for px, py in pts):
                continue
            by0, bx0 = y0[k] - 8, x0[k] - 8
            sub = img[by0:y1[k] + 9, bx0:x1[k] + 9]
            m = lab[by0:y1[k] + 9, bx0:x1[k] + 9] == k
            d = Donor(sub.astype(np.float32), m, by0, bx0)
            out.append(d)
    return out


def label_maps(img):
    """Segments of the whole photo at a few scales (Felzenszwalb's graph segmentation)."""
    from skimage.segmentation import felzenszwalb
    return [felzenszwalb(img / 255.0, scale=s, sigma=0.8, min_size=30) for s in SCALES]


def segment(win, scale):
    """The object under the point: the segment at the given scale that holds the point."""
    lab = win.labels[SCALES.index(scale)]
    return lab == lab[win.cy, win.cx]


def describe_colour(lab):
    L, a, b = lab
    c = math.hypot(a, b)
    tone = 'dark ' if L < 35 else 'light ' if L > 75 else ''
    if c < 12:
        return 'black' if L < 25 else 'white' if L > 85 else tone + 'grey'
    h = math.degrees(math.atan2(b, a)) % 360
    names = [(20, 'pink'), (50, 'red'), (75, 'orange'), (100, 'yellow' if L > 60 else 'brown'),
             (140, 'olive'), (200, 'green'), (250, 'teal'), (300, 'blue'), (340, 'purple'), (361, 'pink')]
    if c < 25 and 40 <= h < 110:
        return tone + 'brown' if L < 65 else 'beige'
    for lim, nm in names:
        if h < lim:
            return tone + nm
    return tone + 'pink'


def where(win, s):
    ys, xs = np.nonzero(s)
    return f'{len(xs)} px object at ({int(xs.mean()) + win.x0}, {int(ys.mean()) + win.y0})'


class Edit:
    def __init__(self, kind, params, new, alpha, words, cost):
        self.kind, self.params, self.new, self.alpha, self.words, self.cost = kind, params, new, alpha, words, cost


def matte(s, win, soft=1.2):
    a = cv2.GaussianBlur(s.astype(np.float32), (0, 0), soft)
    return np.where(win.allowed, a, 0.0).astype(np.float32)


def band(win, s, inner, outer):
    return dilate(s, outer) & ~dilate(s, inner) & (win.r < HALF)


def smoothness(win, m):
    """Spread of colour over a region (0 for flat colour)."""
    if m.sum() < 20:
        return 99.0
    v = win.lab[m]
    return float(np.sqrt(v.var(axis=0).sum()))


def enclosure(win, s):
    """How the object stands out on every side: the smallest colour distance between the
    object and the ring around it, taken in eight sectors. A patch of floor cut out by a
    shadow matches the floor on some side; a cup on a table differs all round."""
    ring = band(win, s, 1, 6)
    ys, xs = np.nonzero(s)
    cx, cy = xs.mean(), ys.mean()
    ry, rx = np.nonzero(ring)
    if len(rx) < 30:
        return 0.0
    ang = ((np.arctan2(ry - cy, rx - cx) + np.pi) / (2 * np.pi) * 8).astype(int) % 8
    m = win.lab[s].mean(axis=0)
    vals = win.lab[ry, rx]
    worst = 999.0
    for k in range(8):
        sel = ang == k
        if sel.sum() >= 6:
            worst = min(worst, float(np.linalg.norm(vals[sel].mean(axis=0) - m)))
    return worst


def contrast(win, s):
    ring = band(win, s, 2, 6)
    if ring.sum() < 20:
        return 0.0
    return float(np.linalg.norm(win.lab[s].mean(axis=0) - win.lab[ring].mean(axis=0)))


def visible(win, new, alpha):
    """Whether the change clears the floors (with a margin) inside the circle."""
    d = np.abs(new - win.rgb) * alpha[..., None]
    c = win.r <= CIRCLE
    strong = int((d.max(axis=2)[c] > STRONG + 4).sum())
    mean = float(d.mean(axis=2)[c].mean())
    return strong >= GEN_STRONG and mean >= GEN_MEAN, strong, mean


def lab_to_rgb(lab):
    return np.clip(cv2.cvtColor(lab.astype(np.float32), cv2.COLOR_Lab2RGB) * 255.0, 0, 255)


ROTATIONS = (120, 180, 240)


def recolour(win, s, choice=None):
    """The object takes another hue and brightness; its shading and texture stay. Only for
    objects with a colour of their own, and never skin, wood or sand tones, which look
    painted in any other hue."""
    if not RECOLOUR[0]:
        return None
    m = win.lab[s].mean(axis=0)
    chroma = math.hypot(m[1], m[2])
    hue = math.degrees(math.atan2(m[2], m[1])) % 360
    if 20 <= hue <= 80 and 14 <= chroma < 45:
        return None
    if chroma < 14:
        # a white, grey or black object: it turns lighter or darker, as paint would
        lab = win.lab.copy()
        dl = -32.0 if m[0] > 50 else 32.0
        lab[..., 0] = np.clip(lab[..., 0] + dl, 2, 98)
        new = lab_to_rgb(lab)
        words = f'the {describe_colour(m)} {where(win, s)} is now {describe_colour((m[0] + dl, m[1], m[2]))}'
        cost = 14 + max(0.0, 28 - contrast(win, s)) * 0.6
        return Edit('recolour', dict(rotation=0), new, matte(s, win, 0.9), words, cost)
    ring = band(win, s, 2, 8)
    around = win.lab[ring].mean(axis=0) if ring.any() else m
    c2 = max(chroma * 1.1, 28.0)

    def target(rot):
        h = math.radians(hue + rot)
        return c2 * math.cos(h), c2 * math.sin(h)

    if choice is None:
        # the rotation farthest from what surrounds the object
        choice = max(ROTATIONS, key=lambda r: math.hypot(target(r)[0] - around[1], target(r)[1] - around[2]))
    ta, tb = target(choice)
    lab = win.lab.copy()
    # brightness moves away from the object's own, so the change reads in grey too
    dl = -20.0 if m[0] > 55 else 20.0
    lab[..., 0] = np.clip(lab[..., 0] + dl, 2, 98)
    k = c2 / max(chroma, 1.0)
    lab[..., 1] = (lab[..., 1] - m[1]) * k + ta
    lab[..., 2] = (lab[..., 2] - m[2]) * k + tb
    new = lab_to_rgb(lab)
    alpha = matte(s, win, 0.9)
    after = describe_colour((m[0] + dl, ta, tb))
    words = (f'the {describe_colour(m)} {where(win, s)} is now {after}, '
             f'{"darker" if dl < 0 else "lighter"}')
    cost = 12 + max(0.0, 28 - contrast(win, s)) * 0.6
    return Edit('recolour', dict(rotation=choice), new, alpha, words, cost)


def fill(win, hole, seed):
    """Inpaint the hole from its surroundings, with grain like the surroundings'."""
    out = cv2.inpaint(win.u8, hole.astype(np.uint8), 6, cv2.INPAINT_TELEA).astype(np.float32)
    ring = band(win, hole, 1, 6)
    if ring.sum() > 20:
        hi = win.rgb - cv2.GaussianBlur(win.rgb, (0, 0), 2.0)
        sd = hi[ring].std(axis=0)
        rng = np.random.default_rng(seed)
        noise = rng.standard_normal(win.rgb.shape[:2]).astype(np.float32)
        noise = cv2.GaussianBlur(noise, (0, 0), 0.7) * 1.6
        out = out + noise[..., None] * sd[None, None, :]
    return out


def remove(win, s, seed):
    ring = band(win, s, 3, 9)
    sm = smoothness(win, ring)
    hole = dilate(s, 2)
    # a small hole fills well from a busier surround than a big one
    limit = T['small_busy'] if s.sum() < 260 else T['busy']
    if (hole & ~win.allowed).any() or sm > limit:
        return None
    new = fill(win, hole, seed)
    alpha = matte(dilate(s, 2), win, 1.4)
    words = f'the {describe_colour(win.lab[s].mean(axis=0))} {where(win, s)} is gone'
    return Edit('remove', {}, new, alpha, words, 8 + sm * 0.8)


def shifted(win, s, dx, dy):
    M = np.float32([[1, 0, dx], [0, 1, dy]])
    img = cv2.warpAffine(win.rgb, M, (win.rgb.shape[1], win.rgb.shape[0]), flags=cv2.INTER_LINEAR,
                         borderMode=cv2.BORDER_REFLECT)
    ms = cv2.warpAffine(s.astype(np.float32), M, (s.shape[1], s.shape[0]), flags=cv2.INTER_LINEAR) > 0.5
    return img, ms


DIRS = [(1, 0, 'right'), (-1, 0, 'left'), (0, -1, 'up'), (0, 1, 'down'),
        (0.7, -0.7, 'up and right'), (-0.7, -0.7, 'up and left'), (0.7, 0.7, 'down and right'),
        (-0.7, 0.7, 'down and left')]
BESIDE = {'right': 'to the right of', 'left': 'to the left of', 'up': 'above', 'down': 'below',
          'up and right': 'above and right of', 'up and left': 'above and left of',
          'down and right': 'below and right of', 'down and left': 'below and left of'}


def offsets(win, s, gap):
    ys, xs = np.nonzero(s)
    w, h = xs.max() - xs.min() + 1, ys.max() - ys.min() + 1
    for ux, uy, name in DIRS:
        dist = abs(ux) * w + abs(uy) * h
        dist = max(dist + gap, 9)
        yield int(round(ux * dist)), int(round(uy * dist)), name


def move(win, s, seed, offset=None):
    """The object stands a little to one side: its old place is filled, it is pasted anew."""
    ring = band(win, s, 3, 9)
    sm = smoothness(win, ring)
    if sm > T['busy'] or (dilate(s, 2) & ~win.allowed).any():
        return None
    best = None
    for dx, dy, name in offsets(win, s, -4):
        if offset is not None and (dx, dy) != tuple(offset):
            continue
        img, ms = shifted(win, s, dx, dy)
        if not ms.any() or (dilate(ms, 1) & ~win.allowed).any():
            continue
        target = dilate(ms, 3) & ~s
        tsm = smoothness(win, target)
        if tsm > 16:
            continue
        if best is None or tsm < best[0]:
            best = (tsm, dx, dy, name, img, ms)
    if best is None:
        return None
    tsm, dx, dy, name, img, ms = best
    base = fill(win, dilate(s, 2), seed)
    a = cv2.GaussianBlur(ms.astype(np.float32), (0, 0), 0.9)[..., None]
    new = base * (1 - a) + img * a
    alpha = matte(dilate(s, 2) | dilate(ms, 1), win, 1.2)
    words = f'the {describe_colour(win.lab[s].mean(axis=0))} {where(win, s)} has moved {name}'
    return Edit('move', dict(offset=[dx, dy]), new, alpha, words, 13 + sm * 0.5 + tsm * 0.5)


def add(win, s, offset=None):
    """A second copy of the object stands beside it, on plain ground."""
    best = None
    for dx, dy, name in offsets(win, s, 3):
        if offset is not None and (dx, dy) != tuple(offset):
            continue
        img, ms = shifted(win, s, dx, dy)
        if not ms.any() or (dilate(ms, 1) & ~win.allowed).any() or (ms & dilate(s, 2)).any():
            continue
        target = dilate(ms, 3)
        tsm = smoothness(win, target)
        if tsm > 15:
            continue
        if best is None or tsm < best[0]:
            best = (tsm, dx, dy, name, img, ms)
    if best is None:
        return None
    tsm, dx, dy, name, img, ms = best
    alpha = matte(ms, win, 0.9)
    words = f'a second {describe_colour(win.lab[s].mean(axis=0))} object stands {BESIDE[name]} the {where(win, s)}'
    return Edit('add', dict(offset=[dx, dy]), img, alpha, words, 15 + tsm * 0.8)


def paste(win, which=None):
    """A real object from elsewhere in the photo now stands on the plain ground at the
    point, shaded to its new place."""
    plain = (win.r < 17) & win.cell
    sm = smoothness(win, plain)
    if sm > T['plain'] or plain.sum() < 300:
        return None
    here = win.lab[plain].mean(axis=0)
    if sm < 4 and here[0] > 65:
        return None     # open sky or a white wall: a copied object would float there
    best = None
    for i, d in enumerate(win.donors):
        if which is not None and i != which:
            continue
        match = float(np.linalg.norm(d.around - here))
        stands = float(np.linalg.norm(d.mean - d.around))
        if match > T['match'] or stands < T['stands'] or d.enclosed < T['encl'] + 3:
            continue
        # place the donor's centre on the point
        ox, oy = int(round(win.cx - d.cx)), int(round(win.cy - d.cy))
        h, w = d.mask.shape
        if ox < 0 or oy < 0 or ox + w > win.rgb.shape[1] or oy + h > win.rgb.shape[0]:
            continue
        m = np.zeros(win.r.shape, bool)
        m[oy:oy + h, ox:ox + w] = d.mask
        if (dilate(m, 1) & ~win.allowed).any():
            continue
        cost = match * 0.8 + sm * 0.5
        if best is None or cost < best[0]:
            best = (cost, i, m, ox, oy)
    if best is None:
        return None
    cost, i, m, ox, oy = best
    d = win.donors[i]
    img = win.rgb.copy()
    h, w = d.mask.shape
    # shade the copy by the difference between its old surround and its new one
    shift = lab_to_rgb(np.array([[here]], np.float32))[0, 0] - lab_to_rgb(np.array([[d.around]], np.float32))[0, 0]
    img[oy:oy + h, ox:ox + w] = d.img + shift * 0.7
    alpha = matte(m, win, 0.9)
    words = (f'a {describe_colour(d.mean)} object like the one at '
             f'({int(d.x0 + d.cx)}, {int(d.y0 + d.cy)}) now stands at the point')
    return Edit('paste', dict(donor=i), img, alpha, words, 11 + cost)


def enlarge(win, s, factor=1.4):
    ys, xs = np.nonzero(s)
    c = (float(xs.mean()), float(ys.mean()))
    M = cv2.getRotationMatrix2D(c, 0, factor)
    img = cv2.warpAffine(win.rgb, M, (win.rgb.shape[1], win.rgb.shape[0]), flags=cv2.INTER_CUBIC,
                         borderMode=cv2.BORDER_REFLECT)
    ms = cv2.warpAffine(s.astype(np.float32), M, (s.shape[1], s.shape[0])) > 0.5
    if (dilate(ms, 1) & ~win.allowed).any():
        return None
    grow = ms & ~s
    around = smoothness(win, band(win, s, 1, 6))
    alpha = matte(ms, win, 0.9)
    words = f'the {describe_colour(win.lab[s].mean(axis=0))} {where(win, s)} is {int(round((factor - 1) * 100))} % larger'
    return Edit('enlarge', dict(factor=factor), img, alpha, words, 14 + around * 0.4 + (0 if grow.any() else 50))


KINDS = ('remove', 'recolour', 'move', 'add', 'enlarge', 'paste')


def objects(win):
    """Candidate objects under the point, each once."""
    out = []
    for r in SCALES:
        s = segment(win, r) & win.cell
        area = int(s.sum())
        if area < T['area'] or (s & (win.r > REACH - 3)).any():
            continue
        if contrast(win, s) < T['contrast'] or enclosure(win, s) < T['encl']:
            continue       # not an object of its own against what surrounds it
        if any((s ^ o).sum() < 0.1 * area for _, o in out):
            continue
        out.append((r, s))
    return out


def make(win, kind, s, params, seed):
    if kind == 'recolour':
        return recolour(win, s, params.get('rotation'))
    if kind == 'remove':
        return remove(win, s, seed)
    if kind == 'move':
        return move(win, s, seed, params.get('offset'))
    if kind == 'add':
        return add(win, s, params.get('offset'))
    if kind == 'enlarge':
        if 'factor' in params:
            return enlarge(win, s, params['factor'])
        return enlarge(win, s, 1.4) or enlarge(win, s, 1.25)
    raise ValueError(f'unknown edit {kind}')


def candidates(win, seed):
    """Every clearly visible edit at the point, cheapest (most natural) first."""
    out = []
    e = paste(win)
    if e is not None:
        ok, strong, mean = visible(win, e.new, e.alpha)
        if ok:
            e.params = dict(e.params, kind='paste')
            e.cost -= min(mean, 40) * 0.15
            out.append(e)
    for r, s in objects(win):
        for kind in KINDS[:-1]:
            e = make(win, kind, s, {}, seed)
            if e is None:
                continue
            ok, strong, mean = visible(win, e.new, e.alpha)
            if not ok:
                continue
            e.params = dict(e.params, kind=kind, scale=r)
            e.cost -= min(mean, 40) * 0.15
            out.append(e)
    out.sort(key=lambda e: e.cost)
    return out


def forced(win, params, seed):
    """The edit the plan records, made again from its parameters."""
    if params['kind'] == 'paste':
        e = paste(win, params['donor'])
        if e is None:
            raise ValueError(f'edit {params} no longer applies')
        e.params = dict(e.params, kind='paste')
        return e
    s = segment(win, params['scale']) & win.cell
    e = make(win, params['kind'], s, params, seed)
    if e is None:
        raise ValueError(f'edit {params} no longer applies')
    e.params = dict(e.params, kind=params['kind'], scale=params['scale'])
    return e
