#!/usr/bin/python3
"""Close-ups of the edits one point could get, for picking one by eye.

    options.py --packages DIR --level 7 --point 3 [--out FILE]

Tiles (zoomed 3x, 60x60 px around the point): the untouched photo, then every
option with the instruction to write under "pick" in plan.json, e.g.
"pick": {"3": "clone -30,+12"}.
"""
import argparse
import json
import os
import sys

import numpy as np
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import edits  # noqa: E402
import make_pairs as mp  # noqa: E402


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--packages', required=True)
    ap.add_argument('--level', type=int, required=True)
    ap.add_argument('--point', type=int, required=True)
    ap.add_argument('--clones', type=int, default=14)
    ap.add_argument('--extra', default='', help='more choices, separated by ";"')
    ap.add_argument('--out', default=os.path.join(mp.HERE, '..', '..', 'build', 'photos', 'options.png'))
    a = ap.parse_args()
    levels = mp.load_levels(os.path.join(mp.HERE, '..', '..', 'assets'))
    plan = json.load(open(os.path.join(mp.HERE, 'plan.json')))[str(a.level)]
    src = {s['key']: s for s in mp.load_sources()}[plan['photo']]
    upper = mp.take_crop(mp.load_photo(a.packages, src), plan['width'], plan['x'], plan['y'])
    pts = levels[a.level]
    cx, cy = pts[a.point - 1]
    others = [p for j, p in enumerate(pts) if j != a.point - 1]
    choices = [f'clone {dx},{dy}' for _, _, _, dx, dy in edits.clone_sources(upper, cx, cy, others)[:a.clones]]
    choices += ['mirror h', 'mirror v', 'enlarge 1.3', 'enlarge 1.4', 'shade 0.6', 'shade 1.5',
              'shade 0.6 22', 'shade 1.5 22', 'recolour 35 0.62 20', 'recolour -35 0.62 20',
              'recolour 120 1.3 20', 'recolour 180 0.8 20', 'inpaint']
    choices += [s.strip() for s in a.extra.split(';') if s.strip()]
    tiles = [('original', upper)]
    for choice in choices:
        try:
            e = edits.forced(upper, cx, cy, choice)
        except ValueError:
            continue
        if e is None:
            continue
        peak, mean = edits.visibility(e['win'], e['new'], e['weight'], e['valid'])
        tiles.append((f'{choice} m{mean:.0f}', edits.paste(upper, cx, cy, e['new'], e['weight'])))
    z, half, cols = 3, 30, 6
    t = 2 * half * z
    sheet = Image.new('RGB', (cols * (t + 4), ((len(tiles) + cols - 1) // cols) * (t + 16)))
    d = ImageDraw.Draw(sheet)
    for k, (label, im) in enumerate(tiles):
        arr = np.clip(np.rint(im), 0, 255).astype(np.uint8)
        pad = np.pad(arr, ((half, half), (half, half), (0, 0)), mode='edge')
        crop = Image.fromarray(pad[cy:cy + 2 * half, cx:cx + 2 * half]).resize((t, t), Image.LANCZOS)
        x, y = (k % cols) * (t + 4), (k // cols) * (t + 16)
        sheet.paste(crop, (x, y + 14))
        d.text((x + 2, y + 1), label, fill=(255, 255, 0))
    os.makedirs(os.path.dirname(os.path.abspath(a.out)), exist_ok=True)
    sheet.save(a.out)
    print(a.out)


if __name__ == '__main__':
    main()
