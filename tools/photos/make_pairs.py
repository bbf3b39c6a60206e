#!/usr/bin/python3
"""Build the level photo pairs, thumbnails and credits from unpacked Debian packages.

    make_pairs.py --packages DIR [--replan] [--levels 3,7] [--out ASSETS] [--report BUILD]

DIR holds one folder per package (dpkg-deb -x PKG.deb DIR/PKG). Each level's plan is its own
file, plans/levelNN.json. --replan searches every photo, scale and crop for the levels so that
their five fixed points sit on objects, edits each point, and writes their plans; without it
the plans are made again as they stand. Edits that name their object by hand (a polygon or a
rectangle) are made by hand.py.
Same input gives the same bytes: no randomness, fixed encoder settings.
"""
import argparse
import os
import pickle
import sys

import cv2
import numpy as np
from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hand  # noqa: E402
import objects  # noqa: E402
import pool  # noqa: E402

PHOTO_W, PHOTO_H = 480, 236
LOWER_Y = 244
SCREEN_Y0 = 8           # the upper photo starts at screen row 8
STRIP = (34, 34, 38)
QUALITY = 88
HERE = os.path.dirname(os.path.abspath(__file__))
MADE = ('made', 'animals', 'people')


def load_levels(assets):
    levels = {}
    for r in pool.read_tsv(os.path.join(assets, 'levels.tsv')):
        v = list(map(int, r[2:12]))
        levels[int(r[0])] = [(v[2 * i], v[2 * i + 1] - SCREEN_Y0) for i in range(5)]
    return levels


# ------------------------------------------------------------ crop search

def scales_for(w, h):
    """Widths the photo may be scaled to: never up, and for the big wallpapers not beyond
    1600 px, where a spot would hold only a sliver of an object."""
    wmin = max(PHOTO_W, int(np.ceil(PHOTO_H * w / h)))
    out = []
    for f in (1.0, 0.85, 0.72, 0.6, 0.5, 0.42, 0.35, 0.3, 0.25):
        t = int(w * f)
        if wmin <= t <= 1600 and t not in out:
            out.append(t)
    return out[:6] or [wmin]


def object_map(rgb):
    """How well each pixel sits on an object that an edit can take whole: the pixel's own
    segment (at the scale that suits best) must fit in a spot, be big enough to see, and
    differ in colour from what surrounds it."""
    lab = cv2.cvtColor(rgb.astype(np.float32) / 255.0, cv2.COLOR_RGB2Lab)
    sur = cv2.blur(lab, (41, 41))
    h, w = rgb.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    best = np.full((h, w), -20.0, np.float32)
    for labels in objects.label_maps(rgb):
        n = labels.max() + 1
        flat = labels.ravel()
        area = np.bincount(flat, minlength=n).astype(np.float32)
        mean = np.stack([np.bincount(flat, lab[..., c].ravel(), n) for c in range(3)], 1) / area[:, None]
        around = np.stack([np.bincount(flat, sur[..., c].ravel(), n) for c in range(3)], 1) / area[:, None]
        con = np.linalg.norm(mean - around, axis=1)
        # the least a segment differs from any neighbour it shares 4 px of border with: an
        # object stands out on every side, a patch of floor cut out by a shadow does not
        pa = np.concatenate([labels[:, :-1].ravel(), labels[:-1, :].ravel()])
        pb = np.concatenate([labels[:, 1:].ravel(), labels[1:, :].ravel()])
        diff = pa != pb
        pairs = np.stack([np.minimum(pa[diff], pb[diff]), np.maximum(pa[diff], pb[diff])], 1)
        pairs, counts = np.unique(pairs, axis=0, return_counts=True)
        pairs = pairs[counts >= 4]
        dist = np.linalg.norm(mean[pairs[:, 0]] - mean[pairs[:, 1]], axis=1)
        apart = np.full(n, 999.0, np.float32)
        np.minimum.at(apart, pairs[:, 0], dist)
        np.minimum.at(apart, pairs[:, 1], dist)
        x0 = np.full(n, w, np.float32)
        x1 = np.zeros(n, np.float32)
        y0 = np.full(n, h, np.float32)
        y1 = np.zeros(n, np.float32)
        np.minimum.at(x0, flat, xx.ravel())
        np.maximum.at(x1, flat, xx.ravel())
        np.minimum.at(y0, flat, yy.ravel())
        np.maximum.at(y1, flat, yy.ravel())
        # the farthest corner of the segment's box from the pixel: the segment fits if it is near
        fx = np.maximum(np.abs(xx - x0[labels]), np.abs(xx - x1[labels]))
        fy = np.maximum(np.abs(yy - y0[labels]), np.abs(yy - y1[labels]))
        fits = np.hypot(fx, fy) <= 24
        a = area[labels]
        ap = apart[labels]
        v = np.where(fits & (a >= 150) & (ap >= 12),
                     np.minimum(con[labels], 40.0) * 0.5 + np.minimum(ap, 40.0) + np.minimum(a, 500) / 25.0,
                     -20.0)
        best = np.maximum(best, v)
    return best


def scaled(photo, sw):
    h, w = photo.shape[:2]
    sh = int(round(h * sw / w))
    return cv2.resize(photo, (sw, sh), interpolation=cv2.INTER_AREA)


def crop_scores(om, pts, step=6):
    sh, sw = om.shape
    ny, nx = sh - PHOTO_H + 1, sw - PHOTO_W + 1
    stack = np.stack([om[py:py + ny:step, px:px + nx:step] for (px, py) in pts])
    return stack.sum(axis=0) + 2.0 * stack.min(axis=0)


def best_crops(maps, pts, keep=3, step=6):
    """(score, width, x0, y0) of the crops whose points sit best on objects."""
    res = []
    for sw, om in maps:
        sub = crop_scores(om, pts, step)
        for k in np.argsort(sub, axis=None, kind='stable')[::-1][:keep]:
            yy, xx = np.unravel_index(k, sub.shape)
            res.append((float(sub[yy, xx]), sw, int(xx * step), int(yy * step)))
    res.sort(key=lambda t: (-t[0], t[1], t[2], t[3]))
    return res[:keep]


def photo_maps(photo):
    h, w = photo.shape[:2]
    return [(sw, object_map(scaled(photo, sw))) for sw in scales_for(w, h)]


def check_crop(photo, p, n):
    """A plan's crop must lie inside its photo, scaled down or kept, never enlarged."""
    h, w = photo.shape[:2]
    sw = p['width']
    sh = int(round(h * sw / w))
    if sw > w or p['x'] < 0 or p['y'] < 0 or p['x'] + PHOTO_W > sw or p['y'] + PHOTO_H > sh:
        sys.exit(f'level {n}: crop {sw} px wide at ({p["x"]}, {p["y"]}) does not fit {p["photo"]} '
                 f'({w}x{h}, at most {w} px wide)')


def take_crop(photo, sw, x0, y0):
    return scaled(photo, sw)[y0:y0 + PHOTO_H, x0:x0 + PHOTO_W].astype(np.float32)


# ------------------------------------------------------------ edits

def seed_of(n, i):
    return 1000 * n + i


def edit_level(upper, pts, n, recorded=None, repeat_cost=9.0, subject='made', avoid=None,
               photo=None, origin=(0, 0)):
    """Edit the five points. recorded: the plan's edits (made again as they stand; one that
    no longer applies is chosen again); otherwise the cheapest visible edit per point,
    varied in kind. avoid maps a point to edit kinds judged unnatural there on review."""
    avoid = avoid or {}
    objects.RECOLOUR[0] = subject in ('made', 'people')
    lower = upper.copy()
    chosen, total = {}, 0.0
    used = {}
    labels = objects.label_maps(upper)
    donors = objects.donors(upper, labels, pts)
    for i, pt in enumerate(pts):
        others = [p for j, p in enumerate(pts) if j != i]
        win = objects.Window(upper, pt, others, labels)
        win.donors = donors
        key = str(i + 1)
        e = None
        if recorded and recorded.get(key) and hand.is_hand(recorded[key]):
            # an edit that names its object by hand is made as written, never chosen again
            lower = hand.apply(upper, lower, pt, recorded[key], label=f'level {n} point {key}',
                               photo=photo, origin=origin)
            chosen[key] = recorded[key]
            used[recorded[key]['kind']] = used.get(recorded[key]['kind'], 0) + 1
            continue
        if recorded and recorded.get(key):
            objects.loose(recorded[key].get('loose', False))
            try:
                e = objects.forced(win, recorded[key], seed_of(n, i))
                if recorded[key].get('loose'):
                    e.params['loose'] = True
                cost = e.cost
            except ValueError:
                pass
            objects.loose(False)
        if e is None:
            bad = set(avoid.get(key, ()))
            cands = [c for c in objects.candidates(win, seed_of(n, i)) if c.kind not in bad]
            if not cands:
                # nothing under the strict thresholds: the loose ones, at a price
                objects.loose(True)
                cands = [c for c in objects.candidates(win, seed_of(n, i)) if c.kind not in bad]
                objects.loose(False)
                for c in cands:
                    c.cost += 40
                    c.params['loose'] = True
            if not cands:
                chosen[key] = None
                total += 300
                continue
            e = min(cands, key=lambda c: c.cost + repeat_cost * used.get(c.kind, 0))
            cost = e.cost + repeat_cost * used.get(e.kind, 0)
        used[e.kind] = used.get(e.kind, 0) + 1
        a = e.alpha[..., None]
        sub = lower[win.y0:win.y1, win.x0:win.x1]
        lower[win.y0:win.y1, win.x0:win.x1] = sub * (1 - a) + e.new * a
        chosen[key] = dict(e.params, words=e.words)
        total += cost
    return lower, chosen, total


# ------------------------------------------------------------ output

def compose(upper, lower):
    pair = np.zeros((480, 480, 3), np.uint8)
    pair[:] = STRIP
    pair[0:PHOTO_H] = np.clip(np.rint(upper), 0, 255).astype(np.uint8)
    pair[LOWER_Y:LOWER_Y + PHOTO_H] = np.clip(np.rint(lower), 0, 255).astype(np.uint8)
    return pair


def save_jpeg(arr, path, quality=QUALITY):
    Image.fromarray(arr).save(path, 'JPEG', quality=quality, optimize=True, subsampling=0)


# the content check's floors (tests/content/content_check_test.cpp)
NOISE, QUIET_R = 10.0, 34.0


def measure(path, pts):
    """Decode the saved pair and measure it as the content check does: per point the number
    of pixels in its circle that changed by more than 40 in some channel and the mean
    change; and the largest (blurred) change farther than 34 px from every point."""
    a = np.asarray(Image.open(path).convert('RGB'), dtype=np.float32)
    d = a[LOWER_Y:LOWER_Y + PHOTO_H] - a[:PHOTO_H]
    yy, xx = np.mgrid[0:PHOTO_H, 0:PHOTO_W]
    blurred = np.abs(cv2.blur(d, (5, 5))).max(axis=2)
    far = np.ones(d.shape[:2], bool)
    spots = []
    for (x, y) in pts:
        r = np.hypot(xx - x, yy - y)
        c = r <= objects.CIRCLE
        spots.append((int((np.abs(d).max(axis=2)[c] > objects.STRONG).sum()),
                      float(np.abs(d).mean(axis=2)[c].mean())))
        far &= r > QUIET_R
    return spots, float(blurred[far].max())


def thumbnail(upper):
    """176x64 box: a band of the upper photo, centred, at the box's proportions."""
    bw, bh = 176, 64
    ch = int(round(PHOTO_W * bh / bw))
    y0 = (PHOTO_H - ch) // 2
    band = np.clip(np.rint(upper[y0:y0 + ch]), 0, 255).astype(np.uint8)
    return cv2.resize(band, (bw, bh), interpolation=cv2.INTER_AREA)


# ------------------------------------------------------------ planning

_photos, _levels, _subjects = {}, {}, {}


def _try(job):
    n, key, sw, x0, y0 = job
    upper = take_crop(_photos[key], sw, x0, y0)
    _, chosen, total = edit_level(upper, _levels[n], n, subject=_subjects[key])
    return total


def _crops(job):
    key, ns = job
    maps = photo_maps(_photos[key])
    return {n: best_crops(maps, _levels[n]) for n in ns}


def plan_levels(levels, sources, photos, want, per_level=10, fixed=None, cache=None):
    """Choose a photo and crop per level: for every level and photo the crops whose points
    sit best on objects are edited for real; then each photo goes to one level at most, by
    the cheapest assignment. Levels in `fixed` keep their plan (and their photo)."""
    import multiprocessing as mp
    from scipy.optimize import linear_sum_assignment
    _photos.update(photos)
    _levels.update(levels)
    _subjects.update({s['key']: s['subject'] for s in sources})
    fixed = fixed or {}
    taken = {p['photo'] for p in fixed.values()}
    free = [s for s in sources if s['key'] not in taken]
    todo = [n for n in want if str(n) not in fixed]
    with mp.Pool() as pl:
        crops = {}
        if cache and os.path.exists(cache):
            crops = pickle.load(open(cache, 'rb'))
        need = [s for s in free if any((n, s['key']) not in crops for n in todo)]
        for s, res in zip(need, pl.map(_crops, [(s['key'], sorted(levels)) for s in need], chunksize=1)):
            for n, c in res.items():
                crops[(n, s['key'])] = c
        if cache:
            pickle.dump(crops, open(cache, 'wb'))
        tried = {}
        tcache = cache and cache.replace('.pkl', '-trials.pkl')
        if tcache and os.path.exists(tcache):
            tried = pickle.load(open(tcache, 'rb'))

        def run(trials):
            trials = [t for t in trials if t not in tried]
            for t, c in zip(trials, pl.map(_try, trials, chunksize=1)):
                tried[t] = c
            if tcache:
                pickle.dump(tried, open(tcache, 'wb'))

        def trials_of(n, key):
            return [(n, key) + sc[1:] for sc in crops[(n, key)][:2]]

        first = []
        for n in todo:
            # the best few photos by object score are edited for real
            ranked = sorted(((crops[(n, s['key'])][0][0], s['key']) for s in free), reverse=True)
            for _, key in ranked[:per_level]:
                first += trials_of(n, key)
        run(first)
        # levels where some point found no edit look further down their list
        more = []
        for n in todo:
            if min(c for t, c in tried.items() if t[0] == n) >= 300:
                ranked = sorted(((crops[(n, s['key'])][0][0], s['key']) for s in free), reverse=True)
                for _, key in ranked[per_level:3 * per_level]:
                    more += trials_of(n, key)
        run(more)
        subject = {s['key']: s['subject'] for s in sources}
        keys = [s['key'] for s in free]
        for _round in range(12):
            best = {}
            for (n, key, sw, x0, y0), cost in tried.items():
                if n not in todo or key not in keys:
                    continue
                if subject[key] not in MADE:
                    cost += 25      # a landscape or close-up of nature only when nothing else fits
                if (n, key) not in best or cost < best[(n, key)][0]:
                    best[(n, key)] = (cost, sw, x0, y0)
            M = np.zeros((len(todo), len(keys)))
            for i, n in enumerate(todo):
                for j, key in enumerate(keys):
                    # an untried pair is guessed from its object score, and tried if chosen
                    M[i, j] = best[(n, key)][0] if (n, key) in best else 700 - crops[(n, key)][0][0]
            rows, cols = linear_sum_assignment(M)
            missing = [(todo[r], keys[c]) for r, c in zip(rows, cols) if (todo[r], keys[c]) not in best]
            if not missing:
                break
            if _round == 11:
                # give up guessing: only what was tried
                for i, n in enumerate(todo):
                    for j, key in enumerate(keys):
                        if (n, key) not in best:
                            M[i, j] = 1e6
                rows, cols = linear_sum_assignment(M)
                break
            run([t for n, key in missing for t in trials_of(n, key)])
    plan = dict(fixed)
    for r, c in zip(rows, cols):
        n, key = todo[r], keys[c]
        cost, sw, x0, y0 = best[(n, key)]
        plan[str(n)] = dict(photo=key, width=sw, x=x0, y=y0, cost=round(float(cost), 1))
    return plan


# ------------------------------------------------------------ credits

DONE = 'upper photograph cropped and scaled; lower photograph cropped, scaled and edited'


STAMPS_CREDIT = ('cut-out photographs added from tuxpaint-stamps-default 2022.06.04-1 (Bill Kendrick, '
                 'GPL-2.0-or-later, as Debian\'s copyright file): ')


def stamps_note(p):
    """The credit for the cut-out photographs a level's edits add, or ''."""
    files = sorted({e['file'] for e in (p.get('edits') or {}).values() if e and e.get('kind') == 'stamp'})
    return STAMPS_CREDIT + ', '.join(files) if files else ''


def write_credits(path, plan, sources, levels):
    """One row per level: where its photo comes from, under which licence, what was done.
    Levels the plan does not hold keep their row as it stands."""
    by_key = {s['key']: s for s in sources}
    kept = {}
    if os.path.exists(path):
        for r in pool.read_tsv(path):
            note = r[7] if len(r) > 7 else ''
            parts = [x for x in note.split('; ') if x and x != 'lower photograph modified'
                     and x not in DONE.split('; ')]
            # a photo that sources.tsv knows takes its checked note
            known = [s['note'] for s in sources if s['package'] == r[5] and pool.display_file(s) == r[6]]
            if known:
                parts = [known[0]] if known[0] else []
            kept[r[0]] = r[:7] + ['; '.join([DONE] + parts)]
    lines = ['# Photo credits, one row per level. The upper photograph is cropped and scaled from the',
             '# source; the lower one is cropped, scaled and edited.',
             '# level\tsite\tauthor\tpage\tlicense\tpackage\tfile\tnote']
    for n in sorted(levels):
        n = str(n)
        if n not in plan:
            lines.append('\t'.join(kept[n]))
            continue
        s = by_key[plan[n]['photo']]
        site = s['page'].split('/')[2]
        note = '; '.join(x for x in (DONE, s['note'], stamps_note(plan[n])) if x)
        lines.append('\t'.join([n, site, s['author'], s['page'], s['license'], s['package'],
                                pool.display_file(s), note]))
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--packages', required=True)
    ap.add_argument('--out', default=os.path.join(HERE, '..', '..', 'assets'))
    ap.add_argument('--report', default=os.path.join(HERE, '..', '..', 'build', 'photos'))
    ap.add_argument('--plans', default=pool.PLANS, help='folder of levelNN.json plans')
    ap.add_argument('--levels', default='', help='only these levels, e.g. 3,7')
    ap.add_argument('--replan', action='store_true', help='choose photos, crops and edits afresh')
    args = ap.parse_args()

    hand.PACKAGES = args.packages
    levels = load_levels(args.out)
    sources = pool.load_sources()
    by_key = {s['key']: s for s in sources}
    plan = pool.load_plans(args.plans)
    # levels the plan does not hold keep the images committed for them
    only = sorted(map(int, args.levels.split(','))) if args.levels else sorted(map(int, plan))
    # the search looks at every photo; a plain build only at the plans' own
    want = {plan[str(n)]['photo'] for n in only if str(n) in plan}
    photos = {s['key']: pool.load_photo(args.packages, s) for s in sources
              if args.replan or s['key'] in want}
    os.makedirs(args.report, exist_ok=True)
    if args.replan:
        keep = {k: v for k, v in plan.items() if int(k) not in only}
        # the object maps take minutes; they depend only on the photos and the level table
        cache = os.path.join(args.report, 'crops.pkl')
        plan = plan_levels(levels, sources, photos, only, fixed=keep, cache=cache)
        for n in only:
            plan[str(n)].pop('edits', None)

    os.makedirs(os.path.join(args.out, 'photos'), exist_ok=True)
    os.makedirs(os.path.join(args.out, 'thumbs'), exist_ok=True)
    os.makedirs(args.report, exist_ok=True)
    failed = []
    for n in only:
        p = plan[str(n)]
        check_crop(photos[p['photo']], p, n)
        upper = take_crop(photos[p['photo']], p['width'], p['x'], p['y'])
        lower, chosen, total = edit_level(upper, levels[n], n, p.get('edits'),
                                          subject=by_key[p['photo']]['subject'], avoid=p.get('avoid'),
                                          photo=scaled(photos[p['photo']], p['width']),
                                          origin=(p['x'], p['y']))
        p['edits'] = chosen
        out = os.path.join(args.out, 'photos', f'level{n:02d}.jpg')
        save_jpeg(compose(upper, lower), out)
        spots, outside = measure(out, levels[n])
        weak = [i + 1 for i, (c, m) in enumerate(spots)
                if c < objects.MIN_STRONG or m < objects.MIN_MEAN]
        if weak or outside > NOISE or None in chosen.values():
            failed.append(n)
            print(f'level {n}: CHECK FAILED weak {weak}, outside {outside:.1f}')
        Image.fromarray(thumbnail(upper)).save(
            os.path.join(args.out, 'thumbs', f'mini{n:02d}.jpg'), 'JPEG', quality=88, optimize=True)
        kinds = ' '.join((e or {}).get('kind', 'none')[:5] for e in chosen.values())
        print(f'level {n:2d} {p["photo"]:26s} cost {total:6.1f} outside {outside:4.1f} '
              f'{kinds}  ' + ' '.join(f'{c}/{m:.0f}' for c, m in spots), flush=True)
    for n in only:
        pool.save_plan(n, plan[str(n)], args.plans)
    write_credits(os.path.join(args.out, 'credits.tsv'), plan, sources, levels)
    used = [p['photo'] for p in plan.values()]
    assert len(set(used)) == len(used), 'a photo serves two levels'
    made = sum(by_key[k]['subject'] in MADE for k in used)
    print(f'{len(plan)} levels planned, {made} of made things, animals or people; failed: {failed}')


if __name__ == '__main__':
    main()
