"""The photos the levels may use (sources.tsv) and how to read them from unpacked packages."""
import io
import json
import os

import numpy as np
from PIL import Image

import rcc

HERE = os.path.dirname(os.path.abspath(__file__))


def read_tsv(path):
    rows = []
    for line in open(path, encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        rows.append(line.rstrip('\n').split('\t'))
    return rows


def load_sources(path=os.path.join(HERE, 'sources.tsv')):
    out = []
    for r in read_tsv(path):
        r += [''] * (8 - len(r))
        out.append(dict(key=r[0], package=r[1], path=r[2], author=r[3], license=r[4], page=r[5],
                        subject=r[6], note=r[7]))
    keys = [s['key'] for s in out]
    assert len(set(keys)) == len(keys), 'duplicate key in sources.tsv'
    return out


def load_photo(pkgdir, s):
    """RGB uint8 array of a source photo; BUNDLE.rcc:INNER paths are read out of the bundle."""
    base = os.path.join(pkgdir, s['package'])
    if '.rcc:' in s['path']:
        bundle, inner = s['path'].split('.rcc:', 1)
        im = Image.open(io.BytesIO(rcc.read(os.path.join(base, bundle.lstrip('/') + '.rcc'), inner)))
    else:
        im = Image.open(os.path.join(base, s['path'].lstrip('/')))
    return np.asarray(im.convert('RGB'), dtype=np.uint8)


def display_file(s):
    """The file inside the package, as the credits name it."""
    return s['path'] if s['path'].startswith('/') else '/' + s['path']


PLANS = os.path.join(HERE, 'plans')


def plan_path(n, plans=PLANS):
    return os.path.join(plans, f'level{int(n):02d}.json')


def load_plans(plans=PLANS):
    """Every level's plan, one file per level (plans/levelNN.json), keyed by level number as text."""
    out = {}
    if os.path.isdir(plans):
        for name in sorted(os.listdir(plans)):
            if name.startswith('level') and name.endswith('.json'):
                with open(os.path.join(plans, name), encoding='utf-8') as f:
                    out[str(int(name[5:-5]))] = json.load(f)
    return out


def save_plan(n, p, plans=PLANS):
    os.makedirs(plans, exist_ok=True)
    with open(plan_path(n, plans), 'w', encoding='utf-8') as f:
        json.dump(p, f, indent=1, sort_keys=True, ensure_ascii=False)
        f.write('\n')
