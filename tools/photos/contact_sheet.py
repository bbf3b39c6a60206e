#!/usr/bin/python3
"""Contact sheet of the level photos with their five spots ringed and numbered.

    contact_sheet.py [--assets DIR] [--out FILE] [--levels 1,2,3] [--scale 0.5] [--cols 5]

Each tile is one level's 480x480 pair with rings on both photos, like the game's
development overlay, for checking the edits by eye.
"""
import argparse
import os

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
COLOURS = [(255, 60, 60), (255, 200, 0), (60, 220, 60), (60, 160, 255), (230, 90, 255)]
RADIUS = 18


def levels_table(assets):
    out = {}
    for line in open(os.path.join(assets, 'levels.tsv'), encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        r = line.split('\t')
        v = list(map(int, r[2:12]))
        out[int(r[0])] = [(v[2 * i], v[2 * i + 1] - 8) for i in range(5)]
    return out


def tile(assets, n, pts, rings=True):
    im = Image.open(os.path.join(assets, 'photos', f'level{n:02d}.jpg')).convert('RGB')
    d = ImageDraw.Draw(im)
    if rings:
        for i, (x, y) in enumerate(pts):
            for oy in (0, 244):
                c = COLOURS[i]
                d.ellipse((x - RADIUS, y + oy - RADIUS, x + RADIUS, y + oy + RADIUS), outline=c, width=2)
                d.text((x + RADIUS - 2, y + oy - RADIUS - 8), str(i + 1), fill=c)
    d.text((4, 237), f'level {n}', fill=(255, 255, 255))
    return im


def zoom_rows(assets, ns, table, z=2, half=30):
    """Per level one row: each spot's upper and lower patch side by side, enlarged."""
    t = (2 * half) * z
    sheet = Image.new('RGB', (5 * (2 * t + 8), len(ns) * (t + 4)), (0, 0, 0))
    for k, n in enumerate(ns):
        im = Image.open(os.path.join(assets, 'photos', f'level{n:02d}.jpg')).convert('RGB')
        for i, (x, y) in enumerate(table[n]):
            for j, oy in enumerate((0, 244)):
                box = (x - half, y + oy - half, x + half, y + oy + half)
                p = im.crop(box).resize((t, t), Image.NEAREST)
                sheet.paste(p, (i * (2 * t + 8) + j * t, k * (t + 4)))
        ImageDraw.Draw(sheet).text((2, k * (t + 4) + 2), str(n), fill=(255, 255, 0))
    return sheet


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--assets', default=os.path.join(HERE, '..', '..', 'assets'))
    ap.add_argument('--out', default=os.path.join(HERE, '..', '..', 'build', 'photos', 'contact_sheet.png'))
    ap.add_argument('--levels', default='')
    ap.add_argument('--scale', type=float, default=0.5)
    ap.add_argument('--cols', type=int, default=10)
    ap.add_argument('--no-rings', action='store_true')
    ap.add_argument('--zoom', action='store_true', help='spot close-ups instead of whole pairs')
    a = ap.parse_args()
    table = levels_table(a.assets)
    ns = [int(x) for x in a.levels.split(',')] if a.levels else sorted(table)
    if a.zoom:
        os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
        zoom_rows(a.assets, ns, table).save(a.out)
        print(a.out)
        return
    t = int(480 * a.scale)
    rows = (len(ns) + a.cols - 1) // a.cols
    sheet = Image.new('RGB', (t * min(a.cols, len(ns)), t * rows), (0, 0, 0))
    for k, n in enumerate(ns):
        im = tile(a.assets, n, table[n], not a.no_rings)
        if t != 480:
            im = im.resize((t, t), Image.LANCZOS)
        sheet.paste(im, ((k % a.cols) * t, (k // a.cols) * t))
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    sheet.save(a.out)
    print(a.out)


if __name__ == '__main__':
    main()
