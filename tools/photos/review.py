#!/usr/bin/python3
"""Review sheets of the level photos, for judging the differences by eye.

    review.py [--assets DIR] [--plans DIR] [--out DIR] [--levels 1,2,3]

Per level two PNGs: OUT/levelNN.png with the plan's words for every edit, and
OUT/blind/levelNN.png without them, for graders who must not know what changed. A sheet
shows both photos as a phone shows them (480 px wide), then each difference's upper and
lower crop enlarged three times side by side, numbered as in the level table.
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pool  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
PHOTO_H, LOWER_Y, SCREEN_Y0 = 236, 244, 8
CROP, ZOOM = 72, 3           # a crop of 72 px around the point, shown at 216 px
BG, INK = (24, 24, 28), (235, 235, 235)


def levels_table(assets):
    out = {}
    for line in open(os.path.join(assets, 'levels.tsv'), encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        r = line.split('\t')
        v = list(map(int, r[2:12]))
        out[int(r[0])] = [(v[2 * i], v[2 * i + 1] - SCREEN_Y0) for i in range(5)]
    return out


def crop(photo, x, y):
    h = CROP // 2
    return photo.crop((x - h, y - h, x + h, y + h)).resize((CROP * ZOOM, CROP * ZOOM), Image.NEAREST)


def sheet(pair, pts, words=None):
    upper = pair.crop((0, 0, 480, PHOTO_H))
    lower = pair.crop((0, LOWER_Y, 480, LOWER_Y + PHOTO_H))
    side = CROP * ZOOM
    text_w = 300 if words else 0
    W = max(480, 2 * side + 30 + text_w)
    rows = 5 * (side + 22)
    out = Image.new('RGB', (W, 2 * PHOTO_H + 30 + rows), BG)
    out.paste(upper, (0, 0))
    out.paste(lower, (0, PHOTO_H + 8))
    d = ImageDraw.Draw(out)
    y = 2 * PHOTO_H + 30
    for i, (x, py) in enumerate(pts):
        d.text((4, y), f'{i + 1}', fill=INK)
        out.paste(crop(upper, x, py), (20, y))
        out.paste(crop(lower, x, py), (30 + side, y))
        if words:
            line, col = '', []
            for w in (words.get(str(i + 1)) or 'no edit').split():
                if len(line) + len(w) > 44:
                    col.append(line)
                    line = ''
                line += w + ' '
            col.append(line)
            d.multiline_text((40 + 2 * side, y + 8), '\n'.join(col), fill=INK, spacing=4)
        y += side + 22
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', default=os.path.join(ROOT, 'assets'))
    ap.add_argument('--plans', default=pool.PLANS)
    ap.add_argument('--out', default=os.path.join(ROOT, 'build', 'photos', 'review'))
    ap.add_argument('--levels', default='')
    args = ap.parse_args()
    levels = levels_table(args.assets)
    plan = pool.load_plans(args.plans)
    only = sorted(map(int, args.levels.split(','))) if args.levels else sorted(levels)
    os.makedirs(os.path.join(args.out, 'blind'), exist_ok=True)
    for n in only:
        pair = Image.open(os.path.join(args.assets, 'photos', f'level{n:02d}.jpg')).convert('RGB')
        edits = plan.get(str(n), {}).get('edits', {})
        words = {k: (v or {}).get('words', 'no edit') for k, v in edits.items()}
        sheet(pair, levels[n], words).save(os.path.join(args.out, f'level{n:02d}.png'))
        sheet(pair, levels[n]).save(os.path.join(args.out, 'blind', f'level{n:02d}.png'))
    print(f'{len(only)} sheets in {args.out} (blind ones in {args.out}/blind)')


if __name__ == '__main__':
    main()
