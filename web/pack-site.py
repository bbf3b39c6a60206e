#!/usr/bin/env python3
"""Makes the web site smaller on the wire (run by web/site.cmake).

    pack-site.py images SITE_DIR    WebP twins of the art and photos where smaller, and the game
                                    font cut into WOFF2 parts by script; prints the page's lists
    pack-site.py compress SITE_DIR  .br and .gz twins of every compressible file
    pack-site.py report SITE_DIR [SYMBOLS]
                                    what each part of the site weighs, raw and on the wire; with
                                    the link's symbol map (em++ --emit-symbol-map), the wasm's
                                    code by library too

`images` prints two lines: the art files (under assets/) that have a .webp twin, and the font
parts as `file|unicode-range` items joined by spaces. The page's shell reads both (index.html's
data-webp and data-fonts). The committed files stay the game's own (the desktop reads them); the
twins are made from them at each build.
Every step is optional: without Pillow, fontTools or brotli it leaves the site as it is, and the
page falls back to the original files.
"""
import gzip
import io
import os
import re
import sys

# Part name -> unicode ranges (CSS unicode-range syntax). The Latin part is what the first
# screens draw; the others are fetched only when a text needs them.
FONT_PARTS = {
    "latin": "U+0000-02FF,U+2000-206F,U+20AC,U+2190-2193,U+2212,U+2264-2265",
    "cyrillic": "U+0400-04FF",
    "cjk": "U+2E80-2FFF,U+3000-303F,U+3400-9FFF,U+F900-FAFF,U+FF00-FFEF",
}
COMPRESSIBLE = (".html", ".js", ".css", ".json", ".webmanifest", ".wasm", ".data", ".svg", ".txt", ".md")
# Folder -> WebP quality. Interface art keeps its alpha exact and takes a light loss in colour;
# the photos (JPEG already) take a little more, which leaves their edits as clear as before at
# about 60 % of the bytes.
ART_DIRS = {"ui": 86, "photos": 84, "thumbs": 84}
IMAGE_EXT = (".png", ".jpg")


def webp_twins(site):
    try:
        from PIL import Image
    except ImportError:
        return []
    done = []
    for d, quality in ART_DIRS.items():
        root = os.path.join(site, "assets", d)
        if not os.path.isdir(root):
            continue
        twinned = set()  # 1x files with a twin: their density variants get one too
        for name in sorted(os.listdir(root)):  # "x.png" sorts before "x@2x.png"
            if not name.endswith(IMAGE_EXT):
                continue
            base = re.sub(r"@\dx(\.[a-z]+)$", r"\1", name)
            src = os.path.join(root, name)
            dst = src[:-4] + ".webp"
            if os.path.exists(dst) and os.path.getmtime(dst) >= os.path.getmtime(src) and (
                    base == name or base in twinned):
                done.append(f"{d}/{name}")  # made by an earlier run from this very file
                twinned.add(name)
                continue
            try:
                with Image.open(src) as im:
                    im.load()
                    opaque = im.mode in ("RGB", "L") or (
                        "A" in im.getbands() and im.getchannel("A").getextrema()[0] == 255)
                    im = im.convert("RGB" if opaque else "RGBA")
                    out = io.BytesIO()
                    # Art with transparent edges keeps its alpha exact; colours take a light loss.
                    im.save(out, "WEBP", quality=quality, method=6, alpha_quality=100)
            except Exception:  # not an image the encoder takes: the original stays
                continue
            data = out.getvalue()
            if (base in twinned) if base != name else len(data) < 0.9 * os.path.getsize(src):
                with open(dst, "wb") as f:
                    f.write(data)
                done.append(f"{d}/{name}")
                twinned.add(name)
            elif os.path.exists(dst):
                os.remove(dst)
    return done


def font_parts(site):
    src = os.path.join(site, "assets", "fonts", "game.otf")
    if not os.path.exists(src):
        return []
    try:
        from fontTools import subset
        from fontTools.ttLib import TTFont
        import brotli  # noqa: F401  (WOFF2 needs it)
    except ImportError:
        return []
    parts = []
    for part, ranges in FONT_PARTS.items():
        dst = os.path.join(site, "assets", "fonts", f"game-{part}.woff2")
        codes = []
        for r in ranges.split(","):
            a, _, b = r[2:].partition("-")
            codes.extend(range(int(a, 16), int(b or a, 16) + 1))
        opts = subset.Options()
        opts.flavor = "woff2"
        opts.layout_features = ["kern", "liga", "locl", "ccmp", "mark", "mkmk"]
        opts.name_IDs = ["*"]
        opts.notdef_outline = True
        font = TTFont(src)
        cmap = font.getBestCmap()
        keep = [c for c in codes if c in cmap]
        if not keep:
            continue
        sub = subset.Subsetter(opts)
        sub.populate(unicodes=keep)
        sub.subset(font)
        out = io.BytesIO()
        font.flavor = "woff2"
        font.save(out)
        data = out.getvalue()
        if not os.path.exists(dst) or open(dst, "rb").read() != data:
            with open(dst, "wb") as f:
                f.write(data)
        parts.append(f"fonts/game-{part}.woff2|{ranges}")
    return parts


def compress(site):
    try:
        import brotli
    except ImportError:
        brotli = None
    for root, _, files in os.walk(site):
        for name in files:
            if not name.endswith(COMPRESSIBLE):
                continue
            path = os.path.join(root, name)
            if all(os.path.exists(path + e) and os.path.getmtime(path + e) >= os.path.getmtime(path)
                   for e in ((".gz", ".br") if brotli else (".gz",))):
                continue  # twins made from this very file
            data = open(path, "rb").read()
            twins = [(".gz", lambda d: gzip.compress(d, 9, mtime=0))]
            if brotli:
                twins.append((".br", lambda d: brotli.compress(d, quality=11)))
            for ext, fn in twins:
                out = fn(data)
                dst = path + ext
                if len(out) >= len(data):
                    if os.path.exists(dst):
                        os.remove(dst)
                    continue
                if not os.path.exists(dst) or open(dst, "rb").read() != out:
                    with open(dst, "wb") as f:
                        f.write(out)


SITE_FILES = set()  # every file of the site being reported on

# The parts of the report: a name and a test on a site path.
PARTS = [
    ("wasm (the game and its C++ library)", lambda p: p.endswith(".wasm")),
    ("js (Emscripten's runtime and the backend's page side)", lambda p: p.endswith(".js") and "/" not in p
     and p[:-3] + ".wasm" in SITE_FILES),
    ("data (the game's tables, preloaded)", lambda p: p.endswith(".data")),
    ("page (html, css, shell, worker, manifest, icons)", lambda p: "/" not in p or p.startswith("icons/")),
    ("interface art", lambda p: p.startswith("assets/ui/")),
    ("photos", lambda p: p.startswith("assets/photos/")),
    ("thumbnails", lambda p: p.startswith("assets/thumbs/")),
    ("sounds", lambda p: p.startswith("assets/sounds/")),
    ("font", lambda p: p.startswith("assets/fonts/")),
    ("licences", lambda p: p.startswith("assets/licenses/")),
]


def report(site):
    """One line a part: files, raw bytes, and bytes on the wire as a browser fetches them (the
    WebP twin of art that has one, the font's WOFF2 parts instead of the whole font, the .br
    twin where there is one)."""
    files = []
    for root, _, names in os.walk(site):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), site).replace(os.sep, "/")
            if rel.endswith((".br", ".gz")):
                continue
            files.append(rel)
    have = set(files)
    SITE_FILES.clear()
    SITE_FILES.update(have)
    rows = []
    for label, test in PARTS:
        mine = [f for f in files if test(f)]
        files = [f for f in files if f not in mine]
        raw = wire = 0
        for f in mine:
            size = os.path.getsize(os.path.join(site, f))
            raw += size
            if f.endswith(IMAGE_EXT) and f[:-4] + ".webp" in have:
                continue  # the page fetches the twin, counted as its own file
            if f == "assets/fonts/game.otf" and any(x.endswith(".woff2") for x in have):
                continue
            twin = os.path.join(site, f + ".br")
            wire += os.path.getsize(twin) if os.path.exists(twin) else size
        rows.append((label, len(mine), raw, wire))
    width = max(len(r[0]) for r in rows)
    out = [f"{'part':<{width}}  files        raw    on the wire"]
    for label, n, raw, wire in rows:
        out.append(f"{label:<{width}}  {n:5d}  {raw:9,d}  {wire:13,d}")
    return "\n".join(out)


def leb(data, at):
    """An unsigned LEB128 number at data[at]: (value, position after it)."""
    value = shift = 0
    while True:
        b = data[at]
        at += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return value, at


def _qualified(name):
    """A demangled function name without its return type and arguments (templates kept)."""
    name = name.removeprefix("byn$mgfn-shared$")  # functions the optimiser merged
    depth = 0
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth == 0 and i:
            name = name[:i]
            break
    depth, start = 0, 0
    for i, c in enumerate(name):
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == " " and depth == 0:
            start = i + 1  # a return type before the name
    return name[start:]


# The wasm's parts, by the (demangled) name of each function: the first test that holds.
WASM_PARTS = [
    ("the JSON library (the dump)", lambda n, q: "nlohmann::" in n),
    ("libc++ filesystem", lambda n, q: "std::__2::__fs::" in n),
    ("libc++ templates made for the game's types", lambda n, q: q.startswith("std::") and "sl::" in n),
    ("the game's own code", lambda n, q: q.startswith(("sl::", "sl_web_", "main", "__original_main"))),
    ("the rest of libc++", lambda n, q: q.startswith(("std::", "operator new", "operator delete", "__cxa",
                                                      "__cxxabiv1::"))),
    ("libc, malloc and Emscripten's runtime", lambda n, q: True),
]


def wasm_report(wasm, symbols):
    """The wasm's code by part (bytes of function bodies, raw and with brotli) and its data."""
    data = open(wasm, "rb").read()
    names = {}
    for line in open(symbols, encoding="utf-8", errors="replace"):
        index, _, name = line.rstrip("\n").partition(":")
        if index.isdigit():
            names[int(index)] = re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)
    imported = 0
    bodies = []
    data_bytes = b""
    at = 8
    while at < len(data):
        sid = data[at]
        size, at = leb(data, at + 1)
        end = at + size
        if sid == 2:  # imports: functions among them take the first indices
            n, p = leb(data, at)
            for _ in range(n):
                for _ in range(2):
                    length, p = leb(data, p)
                    p += length
                kind = data[p]
                p += 1
                if kind == 0:
                    imported += 1
                    _, p = leb(data, p)
                elif kind == 1:
                    p += 1
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                elif kind == 2:
                    flags, p = leb(data, p)
                    _, p = leb(data, p)
                    if flags & 1:
                        _, p = leb(data, p)
                else:
                    p += 2
        elif sid == 10:
            n, p = leb(data, at)
            for i in range(n):
                length, p = leb(data, p)
                bodies.append((imported + i, data[p:p + length]))
                p += length
        elif sid == 11:
            data_bytes = data[at:end]
        at = end
    try:
        import brotli
        packed = lambda b: len(brotli.compress(b, quality=11))
    except ImportError:
        packed = lambda b: len(gzip.compress(b, 9))
    groups = {label: [] for label, _ in WASM_PARTS}
    for index, body in bodies:
        name = names.get(index, "")
        qualified = _qualified(name)
        for label, test in WASM_PARTS:
            if test(name, qualified):
                groups[label].append(body)
                break
    rows = [(label, len(b), sum(map(len, b)), packed(b"".join(b))) for label, b in groups.items()]
    rows.append(("data (texts, tables, constants)", 1, len(data_bytes), packed(data_bytes)))
    width = max(len(r[0]) for r in rows)
    out = [f"{'wasm part':<{width}}  funcs        raw  with brotli"]
    for label, n, raw, wire in rows:
        out.append(f"{label:<{width}}  {n:5d}  {raw:9,d}  {wire:11,d}")
    out.append("(each part compressed alone: the whole file compresses a little better than their sum)")
    return "\n".join(out)


def main():
    if not (len(sys.argv) == 3 or (len(sys.argv) == 4 and sys.argv[1] == "report")) or sys.argv[1] not in (
            "images", "compress", "report"):
        sys.exit(__doc__)
    site = sys.argv[2]
    if sys.argv[1] == "images":
        print(" ".join(webp_twins(site)))
        print(" ".join(font_parts(site)))
    elif sys.argv[1] == "compress":
        compress(site)
    else:
        print(report(site))
        wasm = [f for f in os.listdir(site) if f.endswith(".wasm")]
        if len(sys.argv) == 4 and os.path.exists(sys.argv[3]) and len(wasm) == 1:
            print()
            print(wasm_report(os.path.join(site, wasm[0]), sys.argv[3]))


if __name__ == "__main__":
    main()
