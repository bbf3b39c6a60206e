"""Edits whose object is named by hand in the level's plan.

An edit names its object by a polygon ("poly": [[x, y], ...], or a list of such polygons) or a
rectangle ("rect": [x0, y0, x1, y1]) in upper-photo pixels, optionally refined by GrabCut
inside it ("grabcut": true) or by colour ("refine": "colour": what is nearer the shape's core
colour than its surround's). The object's soft matte is the shape grown by "grow" px and
blurred by "feather" px. Kinds:

  remove    the object's place is filled: "fill": [dx, dy] copies the photo from that offset
            (a patch of nearby ground) through a feathered seam, "match": true evens the
            patch's colour to the hole's surround, "blend": "poisson" blends it seamlessly;
            "fill": "inpaint" fills a smooth ground from its border instead; "fill_stretch": [fx, fy]
            widens the copied patch about the hole's centre (a narrow gap filling a wider hole);
            "fills": [[dx, dy], ...] gives each polygon of "poly" its own patch (two objects at once)
  recolour  "hue" (degrees), "chroma" (factor), "tint" ([da, db]) and "light" (L, -100..100)
  add       a copy of the object at "to": [dx, dy] (optionally "factor" and "shade")
  move      the object's place is filled as for remove, and the object stands at "to"
  enlarge   the object scaled by "factor" (a number, or [fx, fy] for taller or wider) about
  reshape   "anchor": [x, y] (its centre unless given; "anchor": "base" keeps its bottom)
  stamp     a photographed cut-out with its own alpha ("file", inside tuxpaint-stamps-default's
            stamps folder: a gull, a pigeon) scaled down to fit the rect's box, centred in it;
            "flip": true mirrors it, "blur" (px) softens it to the photo's focus, "shade" and
            the recolour keys turn its colour to the place's light; "behind" (Lab ranges, as
            "select") shows it only over the photo's pixels in those colours, so that it stands
            behind what is not (a balloon rising behind a roof)
  moon      a full moon drawn in a clear night sky, filling the rect's square: a pale disc
            ("colour", RGB) darker towards its rim, faintly mottled ("maria", "seed"), its
            rim "edge" px soft, in a halo ("glow", 0-1, fading over "halo" px): for a sky
            that has nothing to add a copy of

"shade" multiplies a pasted object's colour (1.0 keeps it); "sharpen" (0.5-1.5) restores the
edges an enlarged copy loses. An add with "outside": true copies
an object from anywhere in the scaled photo, beyond the crop too (a cloud from another part of
the sky): its shape is still in upper-photo pixels, so it may lie off the 480x236 crop. Every change fades out between
LIMIT - 3 and LIMIT px of the point ("reach" sets another limit for one edit), so nothing
farther off differs. Deterministic: GrabCut
runs with a fixed seed.
"""
import os
import sys

import cv2
import numpy as np
from PIL import Image

LIMIT = 33.0        # no change from this radius outwards (the content check allows 34)
KINDS = ('remove', 'recolour', 'add', 'move', 'enlarge', 'reshape', 'moon', 'stamp')
STAMP_PACKAGE = 'tuxpaint-stamps-default'
STAMP_DIR = 'usr/share/tuxpaint/stamps'
PACKAGES = None     # the unpacked packages' folder, where a stamp's file is read


def is_hand(e):
    return bool(e) and ('poly' in e or 'rect' in e)


def _polys(poly):
    if poly and isinstance(poly[0][0], (int, float)):
        poly = [poly]
    return [np.rint(np.asarray(p, np.float64) * 16).astype(np.int32) for p in poly]


def shape_mask(e, H, W):
    """The named shape as a boolean mask of the upper photo."""
    m = np.zeros((H, W), np.uint8)
    if 'poly' in e:
        cv2.fillPoly(m, _polys(e['poly']), 1, lineType=cv2.LINE_8, shift=4)
    else:
        x0, y0, x1, y1 = (int(v) for v in e['rect'])
        m[max(0, y0):y1, max(0, x0):x1] = 1
    return m > 0


def grabcut(img, m):
    """The object inside the shape: GrabCut with the outside as sure background."""
    ys, xs = np.nonzero(m)
    H, W = m.shape
    x0, x1 = max(0, xs.min() - 16), min(W, xs.max() + 17)
    y0, y1 = max(0, ys.min() - 16), min(H, ys.max() + 17)
    sub = np.clip(np.rint(img[y0:y1, x0:x1]), 0, 255).astype(np.uint8)
    gc = np.where(m[y0:y1, x0:x1], cv2.GC_PR_FGD, cv2.GC_BGD).astype(np.uint8)
    bgd, fgd = np.zeros((1, 65), np.float64), np.zeros((1, 65), np.float64)
    cv2.setRNGSeed(17)
    cv2.grabCut(sub, gc, None, bgd, fgd, 5, cv2.GC_INIT_WITH_MASK)
    out = np.zeros_like(m)
    out[y0:y1, x0:x1] = (gc == cv2.GC_FGD) | (gc == cv2.GC_PR_FGD)
    if out.sum() < 0.3 * m.sum():
        # GrabCut lost the object (too little colour apart from its surround): keep the shape
        print(f'GrabCut kept {int(out.sum())} of {int(m.sum())} px: the shape is used as it is', file=sys.stderr)
        return m
    return out


def by_colour(img, m):
    """The object inside the shape by colour: the pixels nearer in Lab to the shape's core
    (the shape shrunk by a third of its size) than to the ring just outside it, smoothed, and
    only the parts joined to the core."""
    lab = cv2.cvtColor(np.clip(img, 0, 255).astype(np.float32) / 255.0, cv2.COLOR_RGB2Lab)
    m8 = m.astype(np.uint8)
    size = max(1, int(np.sqrt(m.sum()) / 6))
    core = cv2.erode(m8, disk(size)) > 0
    if core.sum() < 10:
        core = m
    out = ring(m, 1, 5)
    d_in = np.linalg.norm(lab - lab[core].mean(axis=0), axis=2)
    d_out = np.linalg.norm(lab - lab[out].mean(axis=0), axis=2)
    keep = (m & (d_in < d_out)).astype(np.uint8)
    keep = cv2.morphologyEx(keep, cv2.MORPH_CLOSE, disk(1))
    keep = cv2.morphologyEx(keep, cv2.MORPH_OPEN, disk(1))
    n, lab_cc = cv2.connectedComponents(keep)
    joined = np.zeros_like(m)
    for k in range(1, n):
        part = lab_cc == k
        if (part & core).any():
            joined |= part
    if joined.sum() < 0.2 * m.sum():
        print(f'the colour refine kept {int(joined.sum())} of {int(m.sum())} px: the shape is used as it is',
              file=sys.stderr)
        return m
    return joined & m


def disk(r):
    r = max(0, int(round(r)))
    return cv2.getStructuringElement(cv2.MORPH_ELLIPSE, (2 * r + 1, 2 * r + 1))


def object_mask(img, e):
    H, W = img.shape[:2]
    m = shape_mask(e, H, W)
    if not m.any():
        raise ValueError('the shape holds no pixel')
    if e.get('grabcut'):
        m = grabcut(img, m)
    elif e.get('refine') == 'colour':
        m = by_colour(img, m)
    if e.get('select'):
        m = selected(img, m, e['select'])
    return m


def selected(img, m, sel):
    """The shape's pixels whose Lab values lie in the given ranges ({"a": [12, 99]} keeps
    the reddish ones: a red dome without the sky at its rim), a speck-free mask."""
    lab = cv2.cvtColor(np.clip(img, 0, 255).astype(np.float32) / 255.0, cv2.COLOR_RGB2Lab)
    keep = m.copy()
    for i, ch in enumerate('Lab'):
        if ch in sel:
            lo, hi = sel[ch]
            keep &= (lab[..., i] >= lo) & (lab[..., i] <= hi)
    keep = cv2.morphologyEx(keep.astype(np.uint8), cv2.MORPH_CLOSE, disk(1)) > 0
    if not keep.any():
        raise ValueError('no pixel of the shape is in the selected colours')
    return keep & m


def soft(m, grow, feather):
    a = m.astype(np.uint8)
    if grow > 0:
        a = cv2.dilate(a, disk(grow))
    a = a.astype(np.float32)
    if feather > 0:
        a = cv2.GaussianBlur(a, (0, 0), feather)
    return a


def shifted(img, dx, dy):
    """The photo moved so that pixel (x, y) shows what was at (x + dx, y + dy)."""
    M = np.float32([[1, 0, -dx], [0, 1, -dy]])
    H, W = img.shape[:2]
    return cv2.warpAffine(img, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_REFLECT)


def ring(m, inner, outer):
    return cv2.dilate(m.astype(np.uint8), disk(outer)) > cv2.dilate(m.astype(np.uint8), disk(inner))


def stretched(img, hole, dx, dy, f):
    """As shifted, but the patch is also widened (and heightened) by f = [fx, fy] about the
    hole's centre, so that a gap narrower than the hole (between two chairs) still fills it."""
    fx, fy = f
    ys, xs = np.nonzero(hole)
    cx, cy = (xs.min() + xs.max()) / 2.0, (ys.min() + ys.max()) / 2.0
    # pixel (x, y) shows what was at (cx + dx + (x - cx) / fx, cy + dy + (y - cy) / fy)
    M = np.float32([[1 / fx, 0, cx + dx - cx / fx], [0, 1 / fy, cy + dy - cy / fy]])
    H, W = img.shape[:2]
    return cv2.warpAffine(img, M, (W, H), flags=cv2.INTER_LINEAR | cv2.WARP_INVERSE_MAP,
                          borderMode=cv2.BORDER_REFLECT)


def filled(upper, hole, e):
    """The photo with the hole's place filled (the hole as a boolean mask)."""
    how = e.get('fill', 'inpaint')
    if how == 'inpaint':
        u8 = np.clip(np.rint(upper), 0, 255).astype(np.uint8)
        out = cv2.inpaint(u8, hole.astype(np.uint8), 5, cv2.INPAINT_TELEA)
        return out.astype(np.float32)
    dx, dy = how
    if 'fill_stretch' in e:
        src = stretched(upper, hole, dx, dy, e['fill_stretch'])
    else:
        src = shifted(upper, dx, dy)
    if e.get('match'):
        r = ring(hole, 2, 6)
        src = src + (upper[r].mean(axis=0) - src[r].mean(axis=0))
    if e.get('blend') == 'poisson':
        grown = cv2.dilate(hole.astype(np.uint8), disk(3))
        ys, xs = np.nonzero(grown)
        x0, x1, y0, y1 = xs.min(), xs.max() + 1, ys.min(), ys.max() + 1
        # seamlessClone centres the source's box on the given point
        cx, cy = (x0 + x1) // 2, (y0 + y1) // 2
        s8 = np.clip(np.rint(src), 0, 255).astype(np.uint8)
        d8 = np.clip(np.rint(upper), 0, 255).astype(np.uint8)
        box = np.zeros_like(grown)
        box[y0:y1, x0:x1] = grown[y0:y1, x0:x1] * 255
        out = cv2.seamlessClone(s8, d8, box, (int(cx), int(cy)), cv2.NORMAL_CLONE)
        return out.astype(np.float32)
    return src


def transform(e, m):
    """The affine map of a pasted object: scaled about its anchor, then moved by "to"."""
    f = e.get('factor', 1.0)
    fx, fy = (f, f) if isinstance(f, (int, float)) else f
    ys, xs = np.nonzero(m)
    anchor = e.get('anchor')
    if anchor == 'base':
        ax, ay = xs.mean(), ys.max() + 0.5
    elif anchor:
        ax, ay = anchor
    else:
        ax, ay = xs.mean(), ys.mean()
    dx, dy = e.get('to', (0, 0))
    return np.float32([[fx, 0, ax - fx * ax + dx], [0, fy, ay - fy * ay + dy]])


def pasted(upper, m, e):
    """The object's pixels and its soft matte at their new place."""
    H, W = upper.shape[:2]
    a = soft(m, e.get('grow', 0), e.get('feather', 1.0))
    M = transform(e, m)
    img = cv2.warpAffine(upper, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_REFLECT)
    a = cv2.warpAffine(a, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT)
    return tinted(sharpened(img, e) * e.get('shade', 1.0), e), a


def tinted(img, e):
    """A pasted copy's colour turned as a recolour turns it, where the edit asks."""
    if any(k in e for k in ('hue', 'chroma', 'tint', 'light')):
        return recoloured(img, e)
    return img


def pasted_outside(photo, origin, e, H, W):
    """As pasted, but the object is read from the whole scaled photo; origin is where the
    upper photo's (0, 0) lies in it."""
    ox, oy = origin
    moved = dict(e)
    if 'poly' in e:
        moved['poly'] = [[[x + ox, y + oy] for x, y in p] for p in
                         ([e['poly']] if isinstance(e['poly'][0][0], (int, float)) else e['poly'])]
    else:
        x0, y0, x1, y1 = e['rect']
        moved['rect'] = [x0 + ox, y0 + oy, x1 + ox, y1 + oy]
    if isinstance(e.get('anchor'), (list, tuple)):
        moved['anchor'] = [e['anchor'][0] + ox, e['anchor'][1] + oy]
    m = object_mask(photo, moved)
    a = soft(m, e.get('grow', 0), e.get('feather', 1.0))
    M = transform(moved, m)
    M[0, 2] -= ox
    M[1, 2] -= oy
    img = cv2.warpAffine(photo, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_REFLECT)
    a = cv2.warpAffine(a, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT)
    return tinted(sharpened(img, e) * e.get('shade', 1.0), e), a


def sharpened(img, e):
    """An enlarged copy is softer than the photo around it; "sharpen" (0.5-1.5) gives back
    its edges with an unsharp mask. A sharp object pasted into a soft part of the photo is
    the opposite case: "soften" (px) blurs the copy to match."""
    if e.get('soften'):
        img = cv2.GaussianBlur(img, (0, 0), float(e['soften']))
    k = e.get('sharpen', 0.0)
    if not k:
        return img
    return np.clip(img + k * (img - cv2.GaussianBlur(img, (0, 0), 1.0)), 0, 255)


def recoloured(upper, e):
    lab = cv2.cvtColor(np.clip(upper, 0, 255) / 255.0, cv2.COLOR_RGB2Lab)
    L, A, B = lab[..., 0], lab[..., 1], lab[..., 2]
    t = np.radians(e.get('hue', 0.0))
    c = e.get('chroma', 1.0)
    da, db = e.get('tint', (0.0, 0.0))
    A2 = (A * np.cos(t) - B * np.sin(t)) * c + da
    B2 = (A * np.sin(t) + B * np.cos(t)) * c + db
    L2 = np.clip(L + e.get('light', 0.0), 0, 100)
    out = cv2.cvtColor(np.dstack([L2, A2, B2]).astype(np.float32), cv2.COLOR_Lab2RGB)
    return np.clip(out * 255.0, 0, 255)


def moon(upper, e):
    """A full moon in the rect's square over the photo, and its matte (disc and halo)."""
    H, W = upper.shape[:2]
    x0, y0, x1, y1 = (float(v) for v in e['rect'])
    cx, cy, r = (x0 + x1) / 2.0, (y0 + y1) / 2.0, min(x1 - x0, y1 - y0) / 2.0
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    d = np.hypot(xx - cx, yy - cy) / r
    disc = np.clip((1.0 - d) * r / e.get('edge', 1.5) + 0.5, 0.0, 1.0)
    rng = np.random.RandomState(e.get('seed', 1))
    maria = cv2.GaussianBlur(rng.rand(H, W).astype(np.float32), (0, 0), r / 2.0)
    maria = (maria - maria.mean()) / (maria.std() + 1e-6)
    shade = (1.0 - 0.16 * np.clip(d, 0, 1) ** 2) * (1.0 - e.get('maria', 0.12) * np.clip(maria, -2, 2))
    colour = np.float32(e.get('colour', (236, 230, 210)))
    face = colour[None, None, :] * shade[..., None] + rng.normal(0.0, e.get('grain', 1.5), (H, W, 1)).astype(np.float32)
    halo = e.get('glow', 0.25) * np.exp(-np.clip(d - 1.0, 0, None) * r / e.get('halo', 2.0))
    lit = upper + (colour[None, None, :] - upper) * halo[..., None].astype(np.float32)
    new = lit * (1.0 - disc[..., None]) + face * disc[..., None]
    a = np.clip(np.maximum(disc, halo * 20.0), 0.0, 1.0).astype(np.float32)
    return np.clip(new, 0, 255), a


def stamp(upper, e):
    """A cut-out photograph over the photo, and its matte: its alpha, scaled down (never up)
    to fit the rect's box and centred there."""
    if PACKAGES is None:
        raise ValueError('a stamp needs the unpacked packages')
    im = Image.open(os.path.join(PACKAGES, STAMP_PACKAGE, STAMP_DIR, e['file'])).convert('RGBA')
    rgba = np.asarray(im, dtype=np.float32)
    if e.get('flip'):
        rgba = rgba[:, ::-1]
    h, w = rgba.shape[:2]
    x0, y0, x1, y1 = (float(v) for v in e['rect'])
    f = min((x1 - x0) / w, (y1 - y0) / h)
    if f > 1.0:
        raise ValueError('a stamp is never enlarged')
    # premultiplied, so that the rim takes no colour from the transparent pixels
    rgb = rgba[..., :3] * (rgba[..., 3:] / 255.0)
    a = rgba[..., 3] / 255.0
    H, W = upper.shape[:2]
    cx, cy = (x0 + x1) / 2.0, (y0 + y1) / 2.0
    # an area average scales down without aliasing: scale first, then place by a shift
    sw, sh = max(1, int(round(w * f))), max(1, int(round(h * f)))
    small = cv2.resize(np.dstack([rgb, a]), (sw, sh), interpolation=cv2.INTER_AREA)
    M = np.float32([[w * f / sw, 0, cx - f * w / 2.0], [0, h * f / sh, cy - f * h / 2.0]])
    placed = cv2.warpAffine(small, M, (W, H), flags=cv2.INTER_LINEAR, borderMode=cv2.BORDER_CONSTANT)
    pa = placed[..., 3]
    col = placed[..., :3] / np.maximum(pa, 1e-3)[..., None]
    if e.get('blur'):
        col = cv2.GaussianBlur(col * pa[..., None], (0, 0), e['blur'])
        pa = cv2.GaussianBlur(pa, (0, 0), e['blur'])
        col = col / np.maximum(pa, 1e-3)[..., None]
    col = tinted(np.clip(col, 0, 255) * e.get('shade', 1.0), e)
    if e.get('behind'):
        full = np.ones((H, W), bool)
        pa = pa * soft(selected(upper, full, e['behind']), 0, 0.6)
    new = np.where(pa[..., None] > 1e-3, col, upper)
    return np.clip(new, 0, 255).astype(np.float32), np.clip(pa, 0, 1).astype(np.float32)


def layers(upper, e, photo=None, origin=(0, 0)):
    """(new pixels, matte) pairs, laid over the photo in order."""
    kind = e['kind']
    if kind not in KINDS:
        raise ValueError(f'unknown kind {kind!r}')
    if e.get('outside'):
        if kind != 'add' or photo is None:
            raise ValueError('"outside" is for an add, with the whole photo at hand')
        return [pasted_outside(photo.astype(np.float32), origin, e, *upper.shape[:2])]
    if kind == 'moon':
        return [moon(upper, e)]
    if kind == 'stamp':
        return [stamp(upper, e)]
    if kind == 'remove' and 'fills' in e:
        # several objects taken away at once, each filled from its own offset
        polys = e['poly'] if isinstance(e['poly'][0][0], (list, tuple)) else [e['poly']]
        if len(polys) != len(e['fills']):
            raise ValueError('"fills" needs one offset per polygon')
        out = []
        for poly, how in zip(polys, e['fills']):
            one = dict(e, poly=poly, fill=how)
            del one['fills']
            out += layers(upper, one, photo, origin)
        return out
    m = object_mask(upper, e)
    out = []
    if kind in ('remove', 'move') or (kind in ('enlarge', 'reshape') and 'fill' in e):
        hole = cv2.dilate(m.astype(np.uint8), disk(e.get('grow', 2) if kind == 'remove' else 2)) > 0
        fe = e.get('fill_feather', e.get('feather', 2.0) if kind == 'remove' else 2.0)
        out.append((filled(upper, hole, e), soft(hole, 1, fe)))
    if kind == 'recolour':
        out.append((recoloured(upper, e), soft(m, e.get('grow', 0), e.get('feather', 1.0))))
    if kind in ('add', 'move', 'enlarge', 'reshape'):
        out.append(pasted(upper, m, e))
    return out


def apply(upper, lower, pt, e, label='', photo=None, origin=(0, 0)):
    """The lower photo with this edit made about point pt (photo: the whole scaled photo,
    whose pixel origin is the upper photo's (0, 0), for an add from outside the crop)."""
    H, W = upper.shape[:2]
    yy, xx = np.mgrid[0:H, 0:W].astype(np.float32)
    r = np.hypot(xx - pt[0], yy - pt[1])
    reach = float(e.get('reach', LIMIT))
    limit = np.clip((reach - r) / 3.0, 0.0, 1.0)
    lower = lower.copy()
    for new, a in layers(upper, e, photo, origin):
        a = np.clip(a, 0.0, 1.0)
        cut = float((a * (1 - limit)).max())
        if cut > 0.05:
            print(f'{label}: the {e["kind"]} reaches beyond {reach - 3:.0f} px of the point and is cut '
                  f'there (matte {cut:.2f})', file=sys.stderr)
        a = (a * limit)[..., None]
        lower = lower * (1 - a) + new * a
    return lower
