#!/usr/bin/python3
"""Preview a photo, scale and crop for a level, to choose them and to name objects by hand.

    preview.py --level 5 --photo rocket --width 900 --x 120 --y 40 [--out FILE] [--zoom 2]
    preview.py --level 5 --photo rocket --width 900 --full    # the whole scaled photo
    preview.py --level 5                                      # the level's plan as it stands
    preview.py --level 5 --spots                              # each point's surround, enlarged

Draws the 480x236 upper photo (or, with --full, the whole photo at that width with the crop's
box) enlarged --zoom times, with a 20 px grid numbered every 100 px in upper-photo pixels, the
level's five points with their 20 px circles, and, from the plan, each hand-named edit's shape
(yellow) and where a pasted copy goes (cyan). Prints the photo's own size: the width may not
exceed it. --spots shows instead each point's 96 px surround enlarged 4 times with a 10 px
grid numbered in upper-photo pixels, for naming objects by their pixels. Needs the unpacked packages (make.sh puts them in build/photo-packages/x).
"""
import argparse
import os
import sys

import cv2
import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hand  # noqa: E402
import make_pairs  # noqa: E402
import pool  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')


def grid(d, w, h, z, ox=0, oy=0):
    for x in range(0, w, 20):
        d.line([(x * z, 0), (x * z, h * z)], fill=(255, 255, 255, 110 if (x + ox) % 100 == 0 else 45))
        if (x + ox) % 100 == 0:
            d.text((x * z + 2, 2), str(x + ox), fill=(255, 255, 0, 255))
    for y in range(0, h, 20):
        d.line([(0, y * z), (w * z, y * z)], fill=(255, 255, 255, 110 if (y + oy) % 100 == 0 else 45))
        if (y + oy) % 100 == 0:
            d.text((2, y * z + 2), str(y + oy), fill=(255, 255, 0, 255))


def outline(d, m, z, colour, ox=0, oy=0):
    cs, _ = cv2.findContours(m.astype(np.uint8), cv2.RETR_EXTERNAL, cv2.CHAIN_APPROX_NONE)
    for c in cs:
        pts = [((p[0][0] + ox + 0.5) * z, (p[0][1] + oy + 0.5) * z) for p in c]
        if len(pts) > 1:
            d.line(pts + pts[:1], fill=colour, width=1)


def draw(img, pts, z, edits=None, upper=None, ox=0, oy=0, lines=True, first=1):
    """img: the picture shown; (ox, oy): where the upper photo's origin lies in it."""
    h, w = img.shape[:2]
    base = Image.fromarray(np.clip(np.rint(img), 0, 255).astype(np.uint8)).resize((w * z, h * z), Image.NEAREST)
    over = Image.new('RGBA', base.size, (0, 0, 0, 0))
    d = ImageDraw.Draw(over)
    if lines:
        grid(d, w, h, z, -ox, -oy)
    for key, e in sorted((edits or {}).items()):
        if not hand.is_hand(e):
            continue
        try:
            m = hand.object_mask(upper, e)
        except ValueError as err:
            print(f'point {key}: {err}')
            continue
        outline(d, m, z, (255, 230, 0, 255), ox, oy)
        if e['kind'] in ('add', 'move', 'enlarge', 'reshape'):
            M = hand.transform(e, m)
            to = cv2.warpAffine(m.astype(np.uint8), M, (m.shape[1], m.shape[0]), flags=cv2.INTER_NEAREST)
            outline(d, to, z, (0, 230, 255, 255), ox, oy)
    for i, (x, y) in enumerate(pts):
        cx, cy = (x + ox + 0.5) * z, (y + oy + 0.5) * z
        r = 20 * z
        d.ellipse([cx - r, cy - r, cx + r, cy + r], outline=(255, 40, 40, 255), width=2)
        d.ellipse([cx - 2, cy - 2, cx + 2, cy + 2], fill=(255, 40, 40, 255))
        d.text((cx + 4, cy - r - 12), str(i + first), fill=(255, 80, 80, 255))
    return Image.alpha_composite(base.convert('RGBA'), over).convert('RGB')


def spots(upper, pts, edits, z=4, half=48):
    """The five points' surrounds side by side, each with its own grid."""
    tiles = []
    for i, (x, y) in enumerate(pts):
        x0, y0 = x - half, y - half
        pad = np.zeros((2 * half, 2 * half, 3), np.float32)
        sx0, sy0 = max(0, x0), max(0, y0)
        sx1, sy1 = min(upper.shape[1], x + half), min(upper.shape[0], y + half)
        pad[sy0 - y0:sy1 - y0, sx0 - x0:sx1 - x0] = upper[sy0:sy1, sx0:sx1]
        img = draw(pad, [(x, y)], z, edits, upper, -x0, -y0, lines=False, first=i + 1)
        d = ImageDraw.Draw(img)
        for gx in range(x0 - x0 % 10 + 10, x0 + 2 * half, 10):
            d.line([((gx - x0) * z, 0), ((gx - x0) * z, 2 * half * z)], fill=(90, 90, 90) if gx % 50 else (200, 200, 90))
            if gx % 50 == 0:
                d.text(((gx - x0) * z + 2, 2), str(gx), fill=(255, 255, 0))
        for gy in range(y0 - y0 % 10 + 10, y0 + 2 * half, 10):
            d.line([(0, (gy - y0) * z), (2 * half * z, (gy - y0) * z)], fill=(90, 90, 90) if gy % 50 else (200, 200, 90))
            if gy % 50 == 0:
                d.text((2, (gy - y0) * z + 2), str(gy), fill=(255, 255, 0))
        d.text((4, 2 * half * z - 14), f'point {i + 1} at ({x}, {y})', fill=(255, 80, 80))
        tiles.append(img)
    w = tiles[0].width
    out = Image.new('RGB', (3 * w + 8, 2 * w + 4), (24, 24, 28))
    for i, t in enumerate(tiles):
        out.paste(t, ((i % 3) * (w + 4), (i // 3) * (w + 4)))
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--level', type=int, required=True)
    ap.add_argument('--photo', help='source key (sources.tsv); the plan\'s when left out')
    ap.add_argument('--width', type=int)
    ap.add_argument('--x', type=int, default=0)
    ap.add_argument('--y', type=int, default=0)
    ap.add_argument('--full', action='store_true', help='the whole photo at this width, with the crop\'s box')
    ap.add_argument('--zoom', type=int, default=2)
    ap.add_argument('--spots', action='store_true', help='each point\'s surround enlarged, with a finer grid')
    ap.add_argument('--at', default='', help='with --spots, other places to enlarge: "x,y x,y" in upper-photo pixels')
    ap.add_argument('--packages', default=os.path.join(os.environ.get('SL_PHOTO_WORK', os.path.join(
        ROOT, 'build', 'photo-packages')), 'x'))
    ap.add_argument('--plans', default=pool.PLANS)
    ap.add_argument('--out', default='')
    args = ap.parse_args()

    pts = make_pairs.load_levels(os.path.join(ROOT, 'assets'))[args.level]
    p = pool.load_plans(args.plans).get(str(args.level), {})
    key = args.photo or p.get('photo')
    if not key:
        sys.exit(f'level {args.level} has no plan: give --photo and --width')
    src = {s['key']: s for s in pool.load_sources()}[key]
    photo = pool.load_photo(args.packages, src)
    h, w = photo.shape[:2]
    sw = args.width or (p.get('width') if not args.photo else None) or w
    x0, y0 = (args.x, args.y) if args.photo else (p.get('x', 0), p.get('y', 0))
    sh = int(round(h * sw / w))
    print(f'{key}: {w}x{h}, shown at {sw}x{sh}' + ('  (enlarged: not allowed)' if sw > w else ''))
    scaled = make_pairs.scaled(photo, sw)
    edits = p.get('edits') if not args.photo else None
    if args.full:
        z = args.zoom if args.zoom != 2 else 1
        img = draw(scaled.astype(np.float32), [(x + x0, y + y0) for x, y in pts], z)
        ImageDraw.Draw(img).rectangle([x0 * z, y0 * z, (x0 + 480) * z - 1, (y0 + 236) * z - 1],
                                      outline=(0, 255, 0))
    else:
        upper = make_pairs.take_crop(photo, sw, x0, y0)
        if upper.shape[:2] != (236, 480):
            sys.exit(f'the crop at ({x0}, {y0}) runs off the photo ({sw}x{sh})')
        if args.at:
            pts = [tuple(int(v) for v in a.split(',')) for a in args.at.split()]
        img = spots(upper, pts, edits) if args.spots else draw(upper, pts, args.zoom, edits, upper)
    out = args.out or os.path.join(ROOT, 'build', 'photos', 'preview', f'level{args.level:02d}.png')
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    img.save(out)
    print(out)


if __name__ == '__main__':
    main()
