"""Local photo edits for the difference pairs.

Every edit works on a float32 RGB photo (0-255) around one point and returns the
edited photo plus a description. Changes are blended through a soft disk that is
exactly zero from OUTER px outwards, so nothing moves outside the tap circle.
"""
import cv2
import numpy as np

INNER = 9.0    # full strength inside this radius
OUTER = 16.0   # no change from this radius outwards (tap circle is 18)
HALF = 20      # half size of the working window


def disk_weight(r, inner=INNER, outer=OUTER):
    t = np.clip((outer - r) / (outer - inner), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def radius_grid(h=HALF):
    yy, xx = np.mgrid[-h:h + 1, -h:h + 1].astype(np.float32)
    return np.sqrt(xx * xx + yy * yy)


R = radius_grid()
RING = (R >= 11) & (R < 16.5)      # where the blend fades: must match the old photo
CORE = R < 10


_pad_cache = (None, None)


def window(img, cx, cy, h=HALF):
    """Window around (cx, cy) from a reflect-padded copy, plus a validity mask."""
    pad = 128
    global _pad_cache
    if _pad_cache[0] is not img:
        _pad_cache = (img, cv2.copyMakeBorder(img, pad, pad, pad, pad, cv2.BORDER_REFLECT_101))
    p = _pad_cache[1]
    y0, x0 = cy - h + pad, cx - h + pad
    w = p[y0:y0 + 2 * h + 1, x0:x0 + 2 * h + 1].copy()
    yy, xx = np.mgrid[cy - h:cy + h + 1, cx - h:cx + h + 1]
    valid = (yy >= 0) & (yy < img.shape[0]) & (xx >= 0) & (xx < img.shape[1])
    return w, valid


def paste(img, cx, cy, new_win, weight):
    """Blend new_win into img around (cx, cy) with weight (same window shape)."""
    h = HALF
    out = img.copy()
    H, W = img.shape[:2]
    y0, x0 = cy - h, cx - h
    ys, xs = max(0, y0), max(0, x0)
    ye, xe = min(H, y0 + 2 * h + 1), min(W, x0 + 2 * h + 1)
    wy, wx = ys - y0, xs - x0
    sub = out[ys:ye, xs:xe]
    nw = new_win[wy:wy + (ye - ys), wx:wx + (xe - xs)]
    a = weight[wy:wy + (ye - ys), wx:wx + (xe - xs)][..., None]
    out[ys:ye, xs:xe] = sub * (1 - a) + nw * a
    return out


def visibility(old_win, new_win, weight, valid):
    """How clearly the edit reads: the change is blurred before it is measured, so
    swapping one patch of texture for a similar one scores low while adding,
    removing or recolouring something scores high."""
    d = (new_win - old_win) * weight[..., None]
    d = np.abs(cv2.blur(d, (7, 7))).max(axis=2)
    d = np.where(valid, d, 0)
    core = CORE & valid
    return float(d.max()), float(d[core].mean()) if core.any() else 0.0


def ring_cost(old_win, new_win, valid):
    """Mean colour mismatch where the blend fades in and out (seam visibility)."""
    m = RING & valid
    if not m.any():
        return 99.0
    return float(np.abs(cv2.blur(new_win, (3, 3)) - cv2.blur(old_win, (3, 3))).mean(axis=2)[m].mean())


def texture(win, valid):
    """How busy the surround is: busy texture hides a seam that a plain one shows."""
    m = RING & valid
    if not m.any():
        return 0.0
    return float(np.abs(win - cv2.blur(win, (5, 5))).mean(axis=2)[m].mean())


def seam(win, new, valid):
    """Rim mismatch relative to what the surround's own texture can hide."""
    return ring_cost(win, new, valid) / (3.0 + texture(win, valid))


def lab(win):
    return cv2.cvtColor(np.clip(win, 0, 255).astype(np.float32) / 255.0, cv2.COLOR_RGB2LAB)


def luma(win):
    return win @ np.array([0.299, 0.587, 0.114], np.float32)


# ---------------------------------------------------------------- object mask

def object_mask(win, valid, tol):
    """Pixels connected to the centre whose Lab colour is close to the centre's.

    The component is traced over the whole window, so an object that runs on
    past the spot (a plank, a stem, the sky) is seen as not contained."""
    L = lab(cv2.GaussianBlur(win, (3, 3), 0))
    c = np.median(L[HALF - 2:HALF + 3, HALF - 2:HALF + 3].reshape(-1, 3), axis=0)
    dist = np.sqrt(((L - c) ** 2).sum(axis=2))
    near = ((dist < tol) & valid).astype(np.uint8)
    n, lbl = cv2.connectedComponents(near, connectivity=4)
    if lbl[HALF, HALF] == 0:
        return None, c
    obj = (lbl == lbl[HALF, HALF]).astype(np.float32)
    obj = cv2.morphologyEx(obj, cv2.MORPH_CLOSE, np.ones((3, 3), np.uint8))
    # a soft edge that stays inside the object's own colours (no halo)
    soft = cv2.GaussianBlur(obj, (5, 5), 1.0)
    sim = np.clip((tol * 1.4 - dist) / (tol * 0.6), 0, 1)
    return soft * sim, c


def contained(mask):
    """Object area and the share of it lying within the spot (1 = wholly inside)."""
    area = mask.sum()
    outside = mask[R >= OUTER].sum()
    return float(area), 1.0 - float(outside) / max(float(area), 1e-3)


# ---------------------------------------------------------------- the edits

def distinct_object(win, valid, tol):
    """Mask of an object wholly inside the spot with a clear colour edge, or None.

    Tracing again at a looser tolerance rejects soft gradients, halos and parts
    of a larger object, which would show the spot's outline once recoloured."""
    mask, c = object_mask(win, valid, tol)
    loose, _ = object_mask(win, valid, tol * 1.8)
    if mask is None or loose is None:
        return None, c, 0.0, 0.0
    area, inside = contained(mask)
    _, loose_inside = contained(loose)
    return mask, c, area, min(inside, loose_inside)


def recolour(img, cx, cy, hue_shift, value_gain, tol=14.0):
    win, valid = window(img, cx, cy)
    mask, c, area, inside = distinct_object(win, valid, tol)
    if mask is None:
        return None
    chroma = float(np.hypot(c[1], c[2]))
    if area < 50 or area > 560 or inside < 0.95 or chroma < 18:
        return None
    hsv = cv2.cvtColor(np.clip(win, 0, 255) / 255.0, cv2.COLOR_RGB2HSV)
    hsv[..., 0] = (hsv[..., 0] + hue_shift) % 360.0
    hsv[..., 2] = np.clip(hsv[..., 2] * value_gain, 0, 1)
    new = cv2.cvtColor(hsv.astype(np.float32), cv2.COLOR_HSV2RGB) * 255.0
    weight = mask * disk_weight(R)
    dl = float(np.abs(luma(new) - luma(win))[mask > 0.5].mean())
    if dl < 14:  # colour-blind players need a brightness change too
        return None
    return dict(kind='recolour', win=win, new=new, weight=weight, valid=valid,
                cost=(1 - inside) * 100, note=f'hue {hue_shift:+.0f} value x{value_gain:.2f}')


def shade(img, cx, cy, gain, tol=12.0):
    win, valid = window(img, cx, cy)
    mask, c, area, inside = distinct_object(win, valid, tol)
    if mask is None:
        return None
    if area < 50 or area > 560 or inside < 0.95:
        return None
    new = np.clip(win * gain, 0, 255)
    weight = mask * disk_weight(R)
    return dict(kind='shade', win=win, new=new, weight=weight, valid=valid,
                cost=(1 - inside) * 100 + 4, note=f'brightness x{gain:.2f}')


def clone_sources(img, cx, cy, others, search=(26, 80)):
    """Every nearby disk that may be copied here, best first: (score, seam, core, dx, dy)."""
    win, valid = window(img, cx, cy)
    H, W = img.shape[:2]
    rmin, rmax = search
    tex = 3.0 + texture(win, valid)
    out = []
    for dy in range(-rmax, rmax + 1, 3):
        for dx in range(-rmax, rmax + 1, 3):
            d = np.hypot(dx, dy)
            if d < rmin or d > rmax:
                continue
            sx, sy = cx + dx, cy + dy
            if sx < 18 or sy < 18 or sx > W - 19 or sy > H - 19:
                continue
            if any(np.hypot(sx - ox, sy - oy) < 36 for ox, oy in others):
                continue
            src, _ = window(img, sx, sy)
            rc = ring_cost(win, src, valid) / tex
            core = float(np.abs(luma(src) - luma(win))[CORE & valid].mean())
            out.append((min(core, 40.0) - 12.0 * rc, rc, core, dx, dy))
    out.sort(key=lambda t: (-t[0], t[3], t[4]))
    return out


def forced(img, cx, cy, choice):
    """The edit a reviewer picked for this point in plan.json, e.g. "clone -30,+12",
    "mirror h", "shade 1.6", "recolour 35 0.62 20", "enlarge 1.3", "inpaint"."""
    w = choice.split()
    kind = w[0]
    win, valid = window(img, cx, cy)
    if kind == 'clone':
        dx, dy = map(int, w[1].split(','))
        H, W = img.shape[:2]
        if not (0 <= cx + dx < W and 0 <= cy + dy < H):
            raise ValueError(f'picked edit {choice!r} copies from outside the photo')
        src, _ = window(img, cx + dx, cy + dy)
        r = float(w[2]) if len(w) > 2 else OUTER            # clone DX,DY [OUTER [INNER]]
        inner = float(w[3]) if len(w) > 3 else min(INNER, r - 5)
        weight = disk_weight(R, inner, min(r, OUTER))
        return dict(kind='clone', win=win, new=src, weight=weight, valid=valid, cost=0,
                    note=f'from {dx:+d},{dy:+d} (picked)')
    if kind == 'mirror':
        new = (win[:, ::-1] if w[1] == 'h' else win[::-1, :]).copy()
        return dict(kind='mirror', win=win, new=new, weight=disk_weight(R), valid=valid, cost=0,
                    note=f'axis {w[1]} (picked)')
    if kind == 'enlarge':
        f = float(w[1])
        m = np.float32([[f, 0, HALF * (1 - f)], [0, f, HALF * (1 - f)]])
        new = cv2.warpAffine(win, m, (win.shape[1], win.shape[0]), flags=cv2.INTER_CUBIC,
                             borderMode=cv2.BORDER_REFLECT_101)
        return dict(kind='enlarge', win=win, new=new, weight=disk_weight(R, 8, OUTER), valid=valid,
                    cost=0, note=f'x{f} (picked)')
    if kind in ('shade', 'recolour'):
        if kind == 'shade':    # shade GAIN [TOL]
            hue, gain, tol = 0.0, float(w[1]), float(w[2]) if len(w) > 2 else 12.0
        else:                  # recolour HUE GAIN [TOL]
            hue, gain, tol = float(w[1]), float(w[2]), float(w[3]) if len(w) > 3 else 14.0
        mask, _ = object_mask(win, valid, tol)
        if mask is None:
            raise ValueError(f'picked edit {choice!r} finds no object at the point')
        hsv = cv2.cvtColor(np.clip(win, 0, 255) / 255.0, cv2.COLOR_RGB2HSV)
        hsv[..., 0] = (hsv[..., 0] + hue) % 360.0
        hsv[..., 2] = np.clip(hsv[..., 2] * gain, 0, 1)
        new = cv2.cvtColor(hsv.astype(np.float32), cv2.COLOR_HSV2RGB) * 255.0
        return dict(kind=kind, win=win, new=new, weight=mask * disk_weight(R), valid=valid, cost=0,
                    note=f'{choice} (picked)')
    if kind == 'inpaint':
        e = inpaint(img, cx, cy)
        if e:
            e['note'] += ' (picked)'
        return e
    raise ValueError(f"unknown picked edit {choice!r}")


def clone(img, cx, cy, others, search=(26, 80), max_seam=2.5):
    """Copy a nearby disk whose rim matches this one's, so the seam disappears."""
    win, valid = window(img, cx, cy)
    H, W = img.shape[:2]
    best = None
    rmin, rmax = search
    wr = disk_weight(R)
    tex = 3.0 + texture(win, valid)
    for dy in range(-rmax, rmax + 1, 3):
        for dx in range(-rmax, rmax + 1, 3):
            d = np.hypot(dx, dy)
            if d < rmin or d > rmax:
                continue
            sx, sy = cx + dx, cy + dy
            if sx < 18 or sy < 18 or sx > W - 19 or sy > H - 19:
                continue
            # don't take material from another difference
            if any(np.hypot(sx - ox, sy - oy) < 36 for ox, oy in others):
                continue
            src, _ = window(img, sx, sy)
            rc = ring_cost(win, src, valid) / tex
            core = float(np.abs(luma(src) - luma(win))[CORE & valid].mean())
            score = min(core, 40.0) - 12.0 * rc
            if best is None or score > best[0]:
                best = (score, rc, core, src, dx, dy)
    if best is None:
        return None
    score, rc, core, src, dx, dy = best
    if rc > max_seam:
        return None       # nothing nearby continues this spot's surround
    return dict(kind='clone', win=win, new=src, weight=wr, valid=valid,
                cost=rc * 10, note=f'from {dx:+d},{dy:+d} seam {rc:.2f} core {core:.1f}')


def diagonal(win):
    """True when the spot is dominated by lines at a slant: mirrored, they would cross."""
    g = luma(win)
    gx, gy = cv2.Sobel(g, cv2.CV_32F, 1, 0), cv2.Sobel(g, cv2.CV_32F, 0, 1)
    w = disk_weight(R)
    jxx, jyy, jxy = (gx * gx * w).sum(), (gy * gy * w).sum(), (gx * gy * w).sum()
    coherence = np.hypot(jxx - jyy, 2 * jxy) / max(jxx + jyy, 1e-6)
    angle = np.degrees(0.5 * np.arctan2(2 * jxy, jxx - jyy)) % 90.0
    return coherence > 0.2 and 12.0 < angle < 78.0


def mirror(img, cx, cy, axis):
    win, valid = window(img, cx, cy)
    if diagonal(win):
        return None
    new = win[:, ::-1] if axis == 'h' else win[::-1, :]
    new = new.copy()
    rc = seam(win, new, valid)
    return dict(kind='mirror', win=win, new=new, weight=disk_weight(R), valid=valid,
                cost=rc * 10 + 3, note=f'axis {axis} seam {rc:.2f}')


def enlarge(img, cx, cy, factor=1.33):
    """Only for an object sitting on a plain surround: lines through the spot would bulge."""
    win, valid = window(img, cx, cy)
    Y = luma(win)
    ring = RING & valid
    if not ring.any() or Y[ring].std() > 10 or Y[ring].std() > 0.5 * Y[CORE & valid].std():
        return None
    m = np.float32([[factor, 0, HALF * (1 - factor)], [0, factor, HALF * (1 - factor)]])
    new = cv2.warpAffine(win, m, (win.shape[1], win.shape[0]), flags=cv2.INTER_CUBIC,
                         borderMode=cv2.BORDER_REFLECT_101)
    rc = seam(win, new, valid)
    return dict(kind='enlarge', win=win, new=new, weight=disk_weight(R, 8, OUTER), valid=valid,
                cost=rc * 10 + 2, note=f'x{factor} seam {rc:.2f}')


def inpaint(img, cx, cy):
    """Remove a small object from a smooth background."""
    win, valid = window(img, cx, cy)
    L = lab(win)[..., 0]
    ring = RING & valid
    if ring.sum() < 40:
        return None
    if L[ring].std() > 3.0:          # background must be smooth
        return None
    dev = np.abs(L - np.median(L[ring]))
    obj = ((dev > 6) & (R < 12)).astype(np.uint8)
    if obj.sum() < 25:
        return None
    obj = cv2.dilate(obj, np.ones((5, 5), np.uint8))
    src = np.clip(win, 0, 255).astype(np.uint8)
    new = cv2.inpaint(src, obj, 6, cv2.INPAINT_TELEA).astype(np.float32)
    return dict(kind='inpaint', win=win, new=new, weight=disk_weight(R), valid=valid,
                cost=2, note=f'{int(obj.sum())} px')


def candidates(img, cx, cy, others, relaxed=False):
    out = []
    for hs, vg in ((35, 0.62), (-35, 0.62), (35, 1.4), (-35, 1.4)):
        e = recolour(img, cx, cy, hs, vg)
        if e:
            out.append(e)
    for g in (0.55, 1.6):
        e = shade(img, cx, cy, g)
        if e:
            out.append(e)
    out.append(clone(img, cx, cy, others, max_seam=4.0 if relaxed else 2.5))
    for axis in 'hv':
        m = mirror(img, cx, cy, axis)
        if m and m['cost'] < (43 if relaxed else 28):
            out.append(m)
    out.append(enlarge(img, cx, cy, 1.33))
    e = inpaint(img, cx, cy)
    if e:
        out.append(e)
    return [e for e in out if e is not None]
