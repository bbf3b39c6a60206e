"""Local photo edits for the difference pairs.

Every edit works on a float32 RGB photo (0-255) around one point and returns the
edited photo plus a description. Changes are blended through a soft disk that is
exactly zero from OUTER px outwards, so nothing moves outside the tap circle.
"""
import cv2
import numpy as np

INNER = 10.0   # full strength inside this radius
OUTER = 16.0   # no change from this radius outwards (tap circle is 18)
HALF = 20      # half size of the working window


def disk_weight(r, inner=INNER, outer=OUTER):
    t = np.clip((outer - r) / (outer - inner), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def radius_grid(h=HALF):
    yy, xx = np.mgrid[-h:h + 1, -h:h + 1].astype(np.float32)
    return np.sqrt(xx * xx + yy * yy)


R = radius_grid()
RING = (R >= 12) & (R < 16.5)      # where the blend fades: must match the old photo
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
    d = np.abs(new_win - old_win) * weight[..., None]
    d = cv2.blur(d.max(axis=2), (5, 5))
    d = np.where(valid, d, 0)
    return float(d.max()), float(d[CORE & valid].mean()) if (CORE & valid).any() else 0.0


def ring_cost(old_win, new_win, valid):
    """Mean colour mismatch where the blend fades in and out (seam visibility)."""
    m = RING & valid
    return float(np.abs(new_win - old_win)[m].mean()) if m.any() else 99.0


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

def recolour(img, cx, cy, hue_shift, value_gain, tol=14.0):
    win, valid = window(img, cx, cy)
    mask, c = object_mask(win, valid, tol)
    if mask is None:
        return None
    area, inside = contained(mask)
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
    mask, c = object_mask(win, valid, tol)
    if mask is None:
        return None
    area, inside = contained(mask)
    if area < 50 or area > 560 or inside < 0.95:
        return None
    new = np.clip(win * gain, 0, 255)
    weight = mask * disk_weight(R)
    return dict(kind='shade', win=win, new=new, weight=weight, valid=valid,
                cost=(1 - inside) * 100 + 4, note=f'brightness x{gain:.2f}')


def clone(img, cx, cy, others, search=(26, 80)):
    """Copy a nearby disk whose rim matches this one's, so the seam disappears."""
    win, valid = window(img, cx, cy)
    H, W = img.shape[:2]
    best = None
    rmin, rmax = search
    wr = disk_weight(R)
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
            rc = ring_cost(win, src, valid)
            core = float(np.abs(luma(src) - luma(win))[CORE & valid].mean())
            score = core - 2.2 * rc
            if best is None or score > best[0]:
                best = (score, rc, core, src, dx, dy)
    if best is None:
        return None
    score, rc, core, src, dx, dy = best
    return dict(kind='clone', win=win, new=src, weight=wr, valid=valid,
                cost=rc * 2.0, note=f'from {dx:+d},{dy:+d} rim {rc:.1f} core {core:.1f}')


def mirror(img, cx, cy, axis):
    win, valid = window(img, cx, cy)
    new = win[:, ::-1] if axis == 'h' else win[::-1, :]
    new = new.copy()
    rc = ring_cost(win, new, valid)
    return dict(kind='mirror', win=win, new=new, weight=disk_weight(R), valid=valid,
                cost=rc * 2.2 + 3, note=f'axis {axis} rim {rc:.1f}')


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
    rc = ring_cost(win, new, valid)
    return dict(kind='enlarge', win=win, new=new, weight=disk_weight(R, 8, OUTER), valid=valid,
                cost=rc * 2.2 + 2, note=f'x{factor} rim {rc:.1f}')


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


def candidates(img, cx, cy, others):
    out = []
    for hs, vg in ((120, 0.65), (-110, 0.65), (150, 1.35), (180, 0.6)):
        e = recolour(img, cx, cy, hs, vg)
        if e:
            out.append(e)
    for g in (0.55, 1.6):
        e = shade(img, cx, cy, g)
        if e:
            out.append(e)
    out.append(clone(img, cx, cy, others))
    out.append(mirror(img, cx, cy, 'h'))
    out.append(mirror(img, cx, cy, 'v'))
    out.append(enlarge(img, cx, cy, 1.33))
    e = inpaint(img, cx, cy)
    if e:
        out.append(e)
    return [e for e in out if e is not None]
