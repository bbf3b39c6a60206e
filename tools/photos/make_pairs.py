#!/usr/bin/python3
"""Build the level photo pairs, thumbnails and credits from unpacked Debian packages.

    make_pairs.py --packages DIR [--out ASSETS] [--report BUILD]

DIR holds one folder per package (dpkg-deb -x PKG.deb DIR/PKG). The choice of
photo and crop per level is made here from the level table, then each of the
five points gets the most natural local edit that is clearly visible.
Same input gives the same bytes: no randomness, fixed encoder settings.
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


# ------------------------------------------------------------ crop choice

def scales_for(w, h):
    """Widths the photo is scaled to before a 480x236 crop is taken."""
    out = []
    wmin = max(PHOTO_W, int(np.ceil(PHOTO_H * w / h)))
    for target in (480, 600, 760, 960, 1200, 1500):
        t = max(target, wmin)
        if t <= w * 1.05 and t not in out:
            out.append(t)
    if not out:
        out.append(wmin)
    return out


def detail_map(gray):
    """Local contrast: how much there is to edit around each pixel."""
    g = gray.astype(np.float32)
    m = cv2.blur(g, (23, 23))
    sd = np.sqrt(np.maximum(cv2.blur(g * g, (23, 23)) - m * m, 0))
    lap = cv2.blur(np.abs(cv2.Laplacian(cv2.GaussianBlur(g, (3, 3), 0), cv2.CV_32F)), (15, 15))
    # blobs about the size of a spot (a flower, a stone, a cup) score best
    blob = np.abs(cv2.GaussianBlur(g, (0, 0), 3) - cv2.GaussianBlur(g, (0, 0), 9))
    return np.minimum(sd, 40) * 0.4 + np.minimum(lap * 3, 30) * 0.3 + np.minimum(blob, 25) * 1.2


def point_value(d):
    # reward detail, but a point on a flat area ruins a level
    return np.where(d < 8, -60.0, np.minimum(d, 35.0))


_maps = {}


def point_maps(key, photo):
    """Per scale: (width, point value map), computed once per photo."""
    if key not in _maps:
        h, w = photo.shape[:2]
        out = []
        for sw in scales_for(w, h):
            sh = int(round(h * sw / w))
            im = cv2.resize(photo, (sw, sh), interpolation=cv2.INTER_AREA)
            out.append((sw, point_value(detail_map(cv2.cvtColor(im, cv2.COLOR_RGB2GRAY)))))
        _maps[key] = out
    return _maps[key]


def best_crops(key, photo, pts, step=8):
    """Candidate crops (score, width, x0, y0) for a level's points, best first."""
    res = []
    for sw, pv in point_maps(key, photo):
        sh = pv.shape[0]
        ny, nx = sh - PHOTO_H + 1, sw - PHOTO_W + 1
        s = np.zeros((ny, nx), np.float32)
        for (px, py) in pts:
            s += pv[py:py + ny, px:px + nx]
        sub = s[::step, ::step]
        idx = np.argsort(sub, axis=None, kind='stable')[::-1][:40]
        for k in idx:
            yy, xx = np.unravel_index(k, sub.shape)
            res.append((float(sub[yy, xx]), sw, int(xx * step), int(yy * step)))
    res.sort(key=lambda t: (-t[0], t[1], t[2], t[3]))
    return res


def crop_rect(photo_shape, sw, x0, y0):
    """Crop rectangle in source pixels (for telling two crops apart)."""
    h, w = photo_shape[:2]
    f = w / sw
    return (x0 * f, y0 * f, (x0 + PHOTO_W) * f, (y0 + PHOTO_H) * f)


def overlap(a, b):
    ix = max(0, min(a[2], b[2]) - max(a[0], b[0]))
    iy = max(0, min(a[3], b[3]) - max(a[1], b[1]))
    inter = ix * iy
    area = min((a[2] - a[0]) * (a[3] - a[1]), (b[2] - b[0]) * (b[3] - b[1]))
    return inter / area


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


def edit_level(upper, pts, avoid=None):
    """Edit the five points; avoid maps a point number to edit kinds judged unnatural there."""
    avoid = avoid or {}
    lower = upper.copy()
    used, log, total = {}, [], 0.0
    for i, pt in enumerate(pts):
        others = [p for j, p in enumerate(pts) if j != i]
        # edits read the untouched photo so neighbouring spots never feed each other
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
        d = np.zeros(upper.shape[:2], np.float32)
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


def _evaluate(job):
    n, key, sw, x0, y0 = job
    upper = take_crop(_photos[key], sw, x0, y0)
    _, log, total = edit_level(upper, _levels[n])
    return total


_photos, _levels = {}, {}


def assign(levels, sources, photos, per_level=24):
    """Pick a photo and crop per level by trying the edits on the likeliest crops.

    Each level's best crop of every photo is ranked by detail under its points;
    the top few are edited for real and the cheapest set of edits wins, with
    each photo used at most its slot count and never for overlapping crops."""
    import multiprocessing as mp
    _photos.update(photos)
    _levels.update(levels)
    jobs = []
    for n, pts in sorted(levels.items()):
        ranked = []
        for s in sources:
            crops = best_crops(s['key'], photos[s['key']], pts)
            seen = []
            for sc in crops:
                rect = crop_rect(photos[s['key']].shape, *sc[1:])
                if any(overlap(rect, r) > 0.25 for r in seen):
                    continue
                seen.append(rect)
                ranked.append((sc[0], s['key']) + sc[1:])
                if len(seen) == 2:
                    break
        ranked.sort(key=lambda t: (-t[0], t[1]))
        jobs += [(n,) + r[1:] for r in ranked[:per_level]]
    plan, taken = {}, {}
    by_key = {s['key']: s for s in sources}

    def free(key, rect):
        prev = taken.get(key, [])
        return len(prev) < by_key[key]['slots'] and all(overlap(rect, r) <= 0.25 for r in prev)

    rounds = 0
    with mp.Pool() as pool:
        while True:
            rounds += 1
            costs = pool.map(_evaluate, jobs, chunksize=1)
            options = sorted(zip(costs, jobs), key=lambda t: (t[0], t[1]))
            for cost, (n, key, sw, x0, y0) in options:
                rect = crop_rect(photos[key].shape, sw, x0, y0)
                if str(n) in plan or not free(key, rect):
                    continue
                if cost >= 300 and rounds < 3:
                    continue          # a point without a good edit: look further first
                taken.setdefault(key, []).append(rect)
                plan[str(n)] = dict(photo=key, width=sw, x=x0, y=y0, cost=round(cost, 1))
            missing = [n for n in sorted(levels) if str(n) not in plan]
            if not missing:
                return plan
            # the levels left over try every photo that still has room
            jobs = []
            for n in missing:
                for s in sources:
                    k = 0
                    for sc in best_crops(s['key'], photos[s['key']], levels[n])[:80]:
                        if free(s['key'], crop_rect(photos[s['key']].shape, *sc[1:])):
                            jobs.append((n, s['key']) + sc[1:])
                            k += 1
                            if k == 2 + rounds:
                                break
            if not jobs:
                sys.exit(f'no free photo left for levels {missing}')


def write_credits(path, plan, sources):
    """One row per level: where its photo comes from and under which licence."""
    by_key = {s['key']: s for s in sources}
    lines = ['# Photo credits, one row per level. The lower photograph of every pair is an edited copy.',
             '# level\tsite\tauthor\tpage\tlicense\tpackage\tfile\tnote']
    for n in sorted(plan, key=int):
        s = by_key[plan[n]['photo']]
        site = s['page'].split('/')[2]
        note = '; '.join(x for x in ('lower photograph modified', s['remark']) if x)
        lines.append('\t'.join([n, site, s['author'], s['page'], s['license'], s['package'], s['path'], note]))
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def redo(levels, sources, photos, plan, ns):
    """Give the listed levels another photo: the best free one other than their current."""
    import multiprocessing as mp
    _photos.update(photos)
    _levels.update(levels)
    by_key = {s['key']: s for s in sources}
    for n in ns:
        old = plan.pop(str(n))
        taken = {}
        for p in plan.values():
            taken.setdefault(p['photo'], []).append(crop_rect(photos[p['photo']].shape, p['width'], p['x'], p['y']))
        jobs = []
        for s in sources:
            if s['key'] == old['photo']:
                continue
            k = 0
            for sc in best_crops(s['key'], photos[s['key']], levels[n])[:80]:
                rect = crop_rect(photos[s['key']].shape, *sc[1:])
                prev = taken.get(s['key'], [])
                if len(prev) < by_key[s['key']]['slots'] and all(overlap(rect, r) <= 0.25 for r in prev):
                    jobs.append((n, s['key']) + sc[1:])
                    k += 1
                    if k == 3:
                        break
        with mp.Pool() as pool:
            costs = pool.map(_evaluate, jobs, chunksize=1)
        cost, (_, key, sw, x0, y0) = min(zip(costs, jobs), key=lambda t: (t[0], t[1]))
        plan[str(n)] = dict(photo=key, width=sw, x=x0, y=y0, cost=round(cost, 1))
        print(f'level {n}: {old["photo"]} -> {key} (cost {cost:.1f})')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--packages', required=True)
    ap.add_argument('--out', default=os.path.join(HERE, '..', '..', 'assets'))
    ap.add_argument('--report', default=os.path.join(HERE, '..', '..', 'build', 'photos'))
    ap.add_argument('--plan', default=os.path.join(HERE, 'plan.json'))
    ap.add_argument('--levels', default='', help='only these levels, e.g. 3,7')
    ap.add_argument('--replan', action='store_true', help='choose photos and crops afresh')
    ap.add_argument('--redo', default='', help='give these levels another photo, e.g. 18,46')
    args = ap.parse_args()

    levels = load_levels(args.out)
    sources = load_sources()
    photos = {s['key']: load_photo(args.packages, s) for s in sources}
    if args.replan or not os.path.exists(args.plan):
        plan = assign(levels, sources, photos)
        with open(args.plan, 'w') as f:
            json.dump(plan, f, indent=1, sort_keys=True)
    plan = json.load(open(args.plan))
    if args.redo:
        redo(levels, sources, photos, plan, [int(x) for x in args.redo.split(',')])
        with open(args.plan, 'w') as f:
            json.dump(plan, f, indent=1, sort_keys=True)

    os.makedirs(os.path.join(args.out, 'photos'), exist_ok=True)
    os.makedirs(os.path.join(args.out, 'thumbs'), exist_ok=True)
    os.makedirs(args.report, exist_ok=True)
    only = set(map(int, args.levels.split(','))) if args.levels else set(levels)
    report = {}
    for n in sorted(levels):
        if n not in only:
            continue
        p = plan[str(n)]
        upper = take_crop(photos[p['photo']], p['width'], p['x'], p['y'])
        lower, log, total = edit_level(upper, levels[n], p.get('avoid'))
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
    if not args.levels:
        write_credits(os.path.join(args.out, 'credits.tsv'), plan, sources)
    with open(os.path.join(args.report, 'edits.json'), 'w') as f:
        json.dump(report, f, indent=1, sort_keys=True)


if __name__ == '__main__':
    main()
