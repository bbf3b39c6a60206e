"""Checks of the generated interface art, font and sounds against what the game expects.

    /usr/bin/python3 -m unittest tools/test_content.py
"""
import os
import re
import subprocess
import sys
import tempfile
import unittest

from PIL import Image

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.join(TOOLS, "art"))

import make_ui  # noqa: E402

MANIFEST = make_ui.read_manifest()
UI = [r for r in MANIFEST if r[1].startswith("ui/")]


def ui_image(name):
    path = dict((r[0], r[1]) for r in MANIFEST)[name]
    return Image.open(os.path.join(ASSETS, path)).convert("RGBA")


class UiArt(unittest.TestCase):
    def test_every_listed_sprite_exists_at_its_size_with_alpha(self):
        for name, path, w, h in UI:
            with self.subTest(name=name):
                with Image.open(os.path.join(ASSETS, path)) as im:
                    self.assertEqual(im.format, "PNG")
                    self.assertEqual(im.mode, "RGBA")
                    self.assertEqual(im.size, (w, h))

    def test_every_file_but_the_exact_ones_has_variants_k_times_its_size(self):
        listed = {}
        with open(os.path.join(ASSETS, make_ui.DENSITY_TABLE), encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                path, ks = line.rstrip("\n").split("\t")
                listed[path] = [int(k) for k in ks.split()]
        sizes = dict((r[1], (r[2], r[3])) for r in UI)
        for path, (w, h) in sizes.items():
            stem = os.path.splitext(os.path.basename(path))[0]
            with self.subTest(path=path):
                self.assertEqual(listed.get(path, []), [] if stem in make_ui.SINGLE else [2, 3])
                for k in listed.get(path, []):
                    with Image.open(os.path.join(ASSETS, make_ui.variant_path(path, k))) as im:
                        self.assertEqual((im.format, im.mode, im.size), ("PNG", "RGBA", (w * k, h * k)))
        self.assertEqual(set(listed) - set(sizes), set())

    def test_word_buttons_share_blank_art_in_every_language(self):
        # The game draws the words; each language's sprite of a button is the same blank art.
        stems = {"spr_play": "spr_button", "spr_level": "spr_button", "spr_options": "spr_button",
                 "spr_retry": "spr_button", "spr_menu": "spr_button", "spr_stats": "spr_button",
                 "spr_next": "spr_button", "spr_more": "spr_button", "spr_sonido": "spr_switch",
                 "spr_musica": "spr_switch", "spr_vibrar": "spr_switch",
                 "spr_reset": "spr_switch_reset"}
        paths = dict((r[0], r[1]) for r in UI)
        for stem, art in stems.items():
            for lang in make_ui.LANGS:
                with self.subTest(stem=stem, lang=lang):
                    self.assertEqual(paths.get("%s_%s" % (stem, lang)), "ui/%s.png" % art)

    # (sprite, x, y, what the pixel must be)
    PROBES = [
        ("spr_found", 20, 20, "clear"),          # the ring leaves the difference visible
        ("spr_hint_circle", 28, 28, "clear"),
        ("spr_found", 20, 5, "solid"),
        ("spr_frame", 94, 36, "clear"),          # the thumbnail shows through the frame
        ("spr_frame", 10, 8, "clear"),
        ("spr_frame", 24, 84, "dark"),           # white labels sit on a dark strip
        ("spr_frame", 150, 84, "dark"),
        ("spr_frame", 2, 36, "solid"),
        ("spr_fade", 240, 320, "black"),
        ("spr_play_en", 71, 25, "solid"),
        ("spr_sonido_en", 116, 24, "dark"),      # the socket under the lamp
        ("spr_spot", 18, 18, "clear"),           # never drawn: invisible if it ever is
        ("spr_zone", 240, 118, "clear"),
        ("spr_info", 16, 16, "solid"),
        ("spr_life", 12, 12, "solid"),
        ("spr_life", 1, 1, "clear"),
    ]

    def test_probes(self):
        for name, x, y, want in self.PROBES:
            with self.subTest(name=name, x=x, y=y):
                r, g, b, a = ui_image(name).getpixel((x, y))
                if want == "clear":
                    self.assertEqual(a, 0)
                elif want == "solid":
                    self.assertGreaterEqual(a, 250)
                elif want == "dark":
                    self.assertEqual(a, 255)
                    self.assertLess(0.299 * r + 0.587 * g + 0.114 * b, 110)
                elif want == "black":
                    self.assertEqual((r, g, b, a), (0, 0, 0, 255))

    def test_screen_backgrounds_are_opaque(self):
        for name, path, w, h in UI:
            if (w, h) == (480, 640) and name != "spr_fade":
                with self.subTest(name=name):
                    self.assertEqual(ui_image(name).getchannel("A").getextrema(), (255, 255))

    def test_drawing_again_gives_the_committed_bytes(self):
        some = ["spr_button", "spr_switch", "spr_switch_reset", "spr_found", "spr_frame",
                "spr_title"]
        with tempfile.TemporaryDirectory() as tmp:
            subprocess.run([sys.executable, os.path.join(TOOLS, "art", "make_ui.py"),
                            "--only", ",".join(some), "--out", tmp], check=True,
                           stdout=subprocess.DEVNULL)
            for name in some:
                for path in ["ui/%s.png" % name] + ["ui/%s@%dx.png" % (name, k) for k in make_ui.DENSITIES]:
                    with self.subTest(path=path):
                        with open(os.path.join(tmp, path), "rb") as a, \
                                open(os.path.join(ASSETS, path), "rb") as b:
                            self.assertEqual(a.read(), b.read(), "run tools/art/make_ui.py")


class Font(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from fontTools.ttLib import TTFont
        cls.path = os.path.join(ASSETS, "fonts", "game.otf")
        cls.cmap = set(TTFont(cls.path).getBestCmap())

    def missing(self, text):
        return sorted({ch for ch in text if ch.strip() and ord(ch) not in self.cmap})

    def test_size(self):
        # A subset: far below the whole font, and more than the alphabets alone.
        self.assertTrue(60_000 < os.path.getsize(self.path) < 130_000)

    def test_covers_the_alphabets_and_every_word(self):
        cases = [
            ("ascii", "".join(map(chr, range(0x21, 0x7F)))),
            ("latin-1", "".join(map(chr, range(0xA1, 0x100)))),
            ("russian", "".join(map(chr, range(0x410, 0x450))) + "Ёё"),
            ("punctuation", "–—‘’“”…•"),
            ("cjk punctuation", "。，、？！：；（）「」"),
        ]
        with open(os.path.join(TOOLS, "font", "chars-zh.txt"), encoding="utf-8") as f:
            cases.append(("dialog ideographs", f.read()))
        for what, text in cases:
            with self.subTest(what=what):
                self.assertEqual(self.missing(text), [])

    def test_keeps_all_the_source_has_of_latin_extended_a_and_cyrillic(self):
        # The source face covers these blocks only in part; the subset must keep all of it.
        src = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
        if not os.path.exists(src):
            self.skipTest("fonts-noto-cjk is not installed")
        from fontTools.ttLib import TTFont
        have = set(TTFont(src, fontNumber=2).getBestCmap())
        for lo, hi in ((0x100, 0x180), (0x400, 0x500)):
            with self.subTest(block=hex(lo)):
                want = {c for c in range(lo, hi) if c in have}
                self.assertTrue(want)
                self.assertEqual(sorted(want - self.cmap), [])

    def test_dialog_list_holds_every_ideograph_of_the_texts(self):
        # GAME_TEXTS names the file of the game's texts (src/ui/texts.cpp; the tests set it)
        texts = os.environ.get("GAME_TEXTS", "")
        if not os.path.exists(texts):
            self.skipTest("set GAME_TEXTS to the file of the game's texts")
        with open(texts, encoding="utf-8") as f:
            ideographs = set(re.findall(r"[\u3000-\u9fff\uff00-\uffef]", f.read()))
        self.assertEqual(self.missing("".join(ideographs)), [])


class Sounds(unittest.TestCase):
    # name, shortest and longest length in seconds
    CASES = [
        ("sound_button", 0.03, 0.2),
        ("sound_correct2", 0.3, 1.5),
        ("sound_error", 0.1, 0.5),
        ("sound_victory2", 1.5, 2.8),
        ("sound_lose2", 1.0, 2.0),
        ("sound_background", 20.0, 40.0),
    ]

    def test_sounds(self):
        for name, lo, hi in self.CASES:
            path = os.path.join(ASSETS, "sounds", name + ".ogg")
            with self.subTest(name=name):
                with open(path, "rb") as f:
                    head = f.read(64)
                self.assertTrue(head.startswith(b"OggS") and b"vorbis" in head)
                length = float(subprocess.run(["soxi", "-D", path], capture_output=True,
                                              text=True, check=True).stdout)
                self.assertTrue(lo <= length <= hi, length)
                stats = subprocess.run(["sox", path, "-n", "stats"], capture_output=True,
                                       text=True, check=True).stderr
                peak = float(re.search(r"Pk lev dB\s+(-?[\d.]+|-inf)", stats).group(1))
                rms = float(re.search(r"RMS lev dB\s+(-?[\d.]+|-inf)", stats).group(1))
                self.assertLess(peak, -0.5)      # headroom, no clipping
                self.assertGreater(rms, -35.0)   # not silent

    def test_music_loop_has_no_seam(self):
        path = os.path.join(ASSETS, "sounds", "sound_background.ogg")
        raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1",
                              "-"], capture_output=True, check=True).stdout
        import array
        a = array.array("h", raw)
        steps = sorted(abs(a[i + 1] - a[i]) for i in range(0, len(a) - 1, 7))
        typical = steps[int(len(steps) * 0.999)]
        self.assertLessEqual(abs(a[0] - a[-1]), max(typical, 200))


if __name__ == "__main__":
    unittest.main()
