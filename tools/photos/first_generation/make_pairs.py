#!/usr/bin/python3
"""Replay the first generation of level photo pairs and thumbnails.

    make_pairs.py --packages DIR [--levels 3,9]

The levels in plan.json here keep the images of the earlier generator (texture clones,
mirrors, shading) until a plan file of their own (../plans/levelNN.json) remakes them; a
level with such a file is skipped here. DIR holds one folder per package
(dpkg-deb -x PKG.deb DIR/PKG). Each point gets its picked edit, or the most natural
local edit that is clearly visible. Same input gives the same bytes: no randomness,
fixed encoder settings. Credits are written by the generator one folder up.
"""
import argparse
import json
import os
import sys

import cv2
import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import edits  # noqa: E402

PHOTO_W, PHOTO_H = 480, 236
LOWER_Y = 244
SCREEN_Y0 = 8           # the upper photo starts at screen row 8
STRIP = (34, 34, 38)
QUALITY = 87
HERE = os.path.dirname(os.path.abspath(__file__))


def read_tsv(path):
    rows = []
    for line in open(path, encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        rows.append(line.rstrip('\n').split('\t'))
    return rows


def load_levels(assets):
    levels = {}
    for r in read_tsv(os.path.join(assets, 'levels.tsv')):
        n = int(r[0])
        v = list(map(int, r[2:12]))
        levels[n] = [(v[2 * i], v[2 * i + 1] - SCREEN_Y0) for i in range(5)]
    return levels


def load_sources():
    src = []
    for r in read_tsv(os.path.join(HERE, 'sources.tsv')):
        src.append(dict(key=r[0], package=r[1], path=r[2], author=r[3], license=r[4],
                        page=r[5], slots=int(r[6]), remark=r[7] if len(r) > 7 else ''))
    return src


def load_photo(pkgdir, s):
    im = Image.open(os.path.join(pkgdir, s['package'], s['path'].lstrip('/')))
    return np.asarray(im.convert('RGB'), dtype=np.uint8)


# ------------------------------------------------------------ crop

def take_crop(photo, sw, x0, y0):
    h, w = photo.shape[:2]
    sh = int(round(h * sw / w))
    im = cv2.resize(photo, (sw, sh), interpolation=cv2.INTER_AREA)
    return im[y0:y0 + PHOTO_H, x0:x0 + PHOTO_W].astype(np.float32)


# ------------------------------------------------------------ edits

PREFERENCE = {'recolour': -6, 'clone': -2, 'shade': 0, 'inpaint': -3, 'mirror': 0, 'enlarge': 0}


def choose_edit(img, pt, others, used, avoid=(), relaxed=False):
    best = None
    for e in edits.candidates(img, pt[0], pt[1], others, relaxed):
        if e['kind'] in avoid or f"{e['kind']}:{e['note']}" in avoid:
            continue
        peak, mean = edits.visibility(e['win'], e['new'], e['weight'], e['valid'])
        e['peak'], e['mean'] = peak, mean
        if peak < 30 or mean < 12:
            continue                      # a pixel hunt, not a difference
        cost = e['cost'] + PREFERENCE[e['kind']] + 5 * used.get(e['kind'], 0)
        cost -= min(mean, 30) * 0.25      # clearer is better, up to a point
        if best is None or cost < best[0]:
            best = (cost, e)
    return best


def edit_level(upper, pts, avoid=None, pick=None):
    """Edit the five points; avoid maps a point number to edit kinds judged unnatural there,
    pick to the one edit a reviewer chose there by eye (see edits.forced)."""
    avoid = avoid or {}
    pick = pick or {}
    lower = upper.copy()
    used, log, total = {}, [], 0.0
    for i, pt in enumerate(pts):
        others = [p for j, p in enumerate(pts) if j != i]
        # edits read the untouched photo so neighbouring spots never feed each other
        if str(i + 1) in pick:
            e = edits.forced(upper, pt[0], pt[1], pick[str(i + 1)])
            e['peak'], e['mean'] = edits.visibility(e['win'], e['new'], e['weight'], e['valid'])
            b = (0.0, e)
        else:
            b = choose_edit(upper, pt, others, used, avoid.get(str(i + 1), ()))
        if b is None:
            b = choose_edit(upper, pt, others, used, avoid.get(str(i + 1), ()), relaxed=True)
            if b is not None:
                b = (b[0] + 60, b[1])     # usable, but a level should rather avoid it
        if b is None:
            log.append(dict(point=i + 1, kind='none'))
            total += 400
            continue
        cost, e = b
        used[e['kind']] = used.get(e['kind'], 0) + 1
        edited = edits.paste(upper, pt[0], pt[1], e['new'], e['weight'])
        # copy only this spot's change into the lower photo
        yy, xx = np.mgrid[0:upper.shape[0], 0:upper.shape[1]]
        inside = np.hypot(xx - pt[0], yy - pt[1]) < edits.OUTER
        lower[inside] = edited[inside]
        total += cost
        log.append(dict(point=i + 1, kind=e['kind'], note=e['note'], cost=round(cost, 1),
                        peak=round(e['peak']), mean=round(e['mean'])))
    return lower, log, total


# ------------------------------------------------------------ output

def compose(upper, lower):
    pair = np.zeros((480, 480, 3), np.uint8)
    pair[:] = STRIP
    pair[0:PHOTO_H] = np.clip(np.rint(upper), 0, 255).astype(np.uint8)
    pair[LOWER_Y:LOWER_Y + PHOTO_H] = np.clip(np.rint(lower), 0, 255).astype(np.uint8)
    return pair


def save_jpeg(arr, path, quality=QUALITY):
    Image.fromarray(arr).save(path, 'JPEG', quality=quality, optimize=True, subsampling=0)


# the content test's thresholds (tests/content/content_check_test.cpp)
VISIBLE, NOISE, SPOT_R, MARGIN = 30.0, 10.0, 18.0, 4.0


def check_pair(path, pts):
    """Decode the saved pair and measure it the way the content test does:
    (weakest spot peak, strongest change outside the circles)."""
    a = np.asarray(Image.open(path).convert('RGB'), dtype=np.float32)
    d = a[LOWER_Y:LOWER_Y + PHOTO_H] - a[:PHOTO_H]
    d = np.abs(cv2.blur(d, (5, 5))).max(axis=2)   # signed blur: JPEG noise averages out
    yy, xx = np.mgrid[0:PHOTO_H, 0:PHOTO_W]
    near = np.zeros(d.shape, bool)
    peaks = []
    for (x, y) in pts:
        r = np.hypot(xx - x, yy - y)
        peaks.append(float(d[r <= SPOT_R].max()))
        near |= r <= SPOT_R + MARGIN
    return min(peaks), float(d[~near].max())


def thumbnail(upper):
    """176x64 box: a band of the upper photo, centred, at the box's proportions."""
    bw, bh = 176, 64
    ch = int(round(PHOTO_W * bh / bw))
    y0 = (PHOTO_H - ch) // 2
    band = np.clip(np.rint(upper[y0:y0 + ch]), 0, 255).astype(np.uint8)
    return cv2.resize(band, (bw, bh), interpolation=cv2.INTER_AREA)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--packages', required=True)
    ap.add_argument('--out', default=os.path.join(HERE, '..', '..', '..', 'assets'))
    ap.add_argument('--report', default=os.path.join(HERE, '..', '..', '..', 'build', 'photos',
                                                      'first_generation'))
    ap.add_argument('--plan', default=os.path.join(HERE, 'plan.json'))
    ap.add_argument('--levels', default='', help='only these levels, e.g. 3,9')
    args = ap.parse_args()

    levels = load_levels(args.out)
    plan = json.load(open(args.plan))
    only = sorted(map(int, args.levels.split(','))) if args.levels else sorted(map(int, plan))
    # a level with a plan file one folder up is remade there
    plans = os.path.join(HERE, '..', 'plans')
    remade = {str(int(f[5:-5])) for f in os.listdir(plans) if f.startswith('level') and f.endswith('.json')} \
        if os.path.isdir(plans) else set()
    only = [n for n in only if str(n) in plan and str(n) not in remade]
    lost = [n for n in levels if str(n) not in plan and str(n) not in remade]
    if lost:
        sys.exit(f'levels {lost} are in neither plan: nothing would make their images')
    used = {plan[str(n)]['photo'] for n in only}
    photos = {s['key']: load_photo(args.packages, s) for s in load_sources() if s['key'] in used}

    os.makedirs(os.path.join(args.out, 'photos'), exist_ok=True)
    os.makedirs(os.path.join(args.out, 'thumbs'), exist_ok=True)
    os.makedirs(args.report, exist_ok=True)
    report = {}
    for n in only:
        p = plan[str(n)]
        upper = take_crop(photos[p['photo']], p['width'], p['x'], p['y'])
        lower, log, total = edit_level(upper, levels[n], p.get('avoid'), p.get('pick'))
        out = os.path.join(args.out, 'photos', f'level{n:02d}.jpg')
        save_jpeg(compose(upper, lower), out)
        weakest, outside = check_pair(out, levels[n])
        if weakest < VISIBLE or outside > NOISE:
            print(f'level {n}: CHECK FAILED weakest spot {weakest:.1f}, outside {outside:.1f}')
        Image.fromarray(thumbnail(upper)).save(
            os.path.join(args.out, 'thumbs', f'mini{n:02d}.jpg'), 'JPEG', quality=85, optimize=True)
        report[n] = dict(plan=p, edits=log, cost=round(total, 1))
        print(f'level {n:2d} {p["photo"]:20s} cost {total:6.1f} weakest {weakest:5.1f} '
              f'outside {outside:4.1f} ' + ' '.join(e['kind'][:4] for e in log), flush=True)
    with open(os.path.join(args.report, 'edits.json'), 'w') as f:
        json.dump(report, f, indent=1, sort_keys=True)


if __name__ == '__main__':
    main()
