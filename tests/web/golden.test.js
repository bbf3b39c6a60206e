// Golden images of the web page: the main menu and the options in English, Russian and Chinese
// on three phones (360 x 640, 390 x 844 at 3x density, 844 x 390 landscape), each compared
// with tests/web/golden/ within a small tolerance. The whole page is kept at CSS pixels (its
// layout: the game whole, the art around it, the hint); on the 3x phone a crop of the menu's
// buttons is kept at device pixels too (their words sharp at the real density).
//   SL_GOLDEN_REFRESH=1 npm test -- golden.test.js   rewrites them (tools/golden/refresh.sh)
// Skipped until the build exists.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const h = require('./helpers');

const missing = h.browserMissing() || (h.siteBuilt() ? null : `no web build in ${h.SITE}`);
const GOLDEN = path.join(__dirname, 'golden');
const REFRESH = process.env.SL_GOLDEN_REFRESH === '1';

const PHONES = [
  { tag: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 2 },
  { tag: '390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, crop: true },
  { tag: '844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 },
];
const LANGS = [['en', 'en-US'], ['ru', 'ru-RU'], ['zh', 'zh-CN']];

// A pixel differs when a channel is off by more than TOL; a shot passes with at most FRACTION
// of its pixels differing. Tight on purpose: a one-pixel line down a landscape page is 0.1 % of
// it and the words of another language 1.5 %; the same Chromium draws the same pixels each run.
const TOL = 16;
const FRACTION = 0.0005;

// How many pixels of two PNGs differ, decoded by the browser on a blank page.
async function differing(page, a, b) {
  return page.evaluate(async ([a64, b64, tol]) => {
    async function pixels(b64png) {
      const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64png}`)).blob());
      const c = new OffscreenCanvas(img.width, img.height);
      const x = c.getContext('2d');
      x.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, d: x.getImageData(0, 0, img.width, img.height).data };
    }
    const p = await pixels(a64);
    const q = await pixels(b64);
    if (p.w !== q.w || p.h !== q.h) return { size: `${p.w}x${p.h} against ${q.w}x${q.h}` };
    let n = 0;
    for (let i = 0; i < p.d.length; i += 4) {
      if (Math.abs(p.d[i] - q.d[i]) > tol || Math.abs(p.d[i + 1] - q.d[i + 1]) > tol ||
          Math.abs(p.d[i + 2] - q.d[i + 2]) > tol) n++;
    }
    return { n, of: p.w * p.h };
  }, [a.toString('base64'), b.toString('base64'), TOL]);
}

async function expectGolden(blank, name, png) {
  const file = path.join(GOLDEN, `${name}.png`);
  if (REFRESH) {
    fs.mkdirSync(GOLDEN, { recursive: true });
    fs.writeFileSync(file, png);
    return;
  }
  assert.ok(fs.existsSync(file), `${file} is missing: make it with tools/golden/refresh.sh`);
  const r = await differing(blank, png, fs.readFileSync(file));
  if (r.size || r.n > r.of * FRACTION) {
    const out = path.join(h.REPO, 'build', 'web', 'golden', `${name}.actual.png`);
    fs.mkdirSync(path.dirname(out), { recursive: true });
    fs.writeFileSync(out, png);
    assert.fail(`${name}: ${r.size || `${r.n} of ${r.of} pixels differ`}; what the page shows: ${out}`);
  }
}

// Waits until the page has drawn nothing new for a while (the title's fade-in, images, the font).
async function settled(page) {
  let last = -1;
  for (let i = 0; i < 100; i++) {
    await page.waitForTimeout(150);
    const n = await page.evaluate(() => Module.slFramesDrawn());
    const states = await page.evaluate(() => Object.values(Module.slAssetStates()));
    if (n === last && states.every((s) => s === 2 || s === 3)) return;
    last = n;
  }
}

// The entity showing a sprite of this stem in any language.
function entityOf(d, stem) {
  return (d.entities || []).find((e) => new RegExp(`^${stem}_[a-z]{2}$`).test(e.sprite || ''));
}

test('golden images of the web page', { skip: missing || false }, async (t) => {
  const browser = await h.launchBrowser();
  t.after(() => browser.close());
  const blankCtx = await browser.newContext();
  t.after(() => blankCtx.close());
  const blank = await blankCtx.newPage();

  for (const phone of PHONES) {
    for (const [lang, locale] of LANGS) {
      await t.test(`${phone.tag} ${lang}`, { timeout: h.TIMEOUT }, async () => {
        const server = await h.startServer(h.SITE);
        const ctx = await browser.newContext({
          viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor, isMobile: true,
          hasTouch: true, locale, serviceWorkers: 'block',
        });
        try {
          const page = await ctx.newPage();
          await h.openToMenu(page, server.url);
          await settled(page);
          await expectGolden(blank, `menu_${lang}_${phone.tag}`, await page.screenshot({ scale: 'css' }));
          if (phone.crop) {
            // The Play and Levels buttons at the device's pixels.
            const r = await page.locator('#canvas').boundingBox();
            const f = await page.evaluate(() => {
              const c = document.getElementById('canvas');
              return { fit: window.slFit(), w: c.width };
            });
            const [ox, oy, k] = f.fit;
            const css = r.width / f.w;  // CSS pixels per canvas pixel
            const clip = { x: r.x + (ox + 160 * k) * css, y: r.y + (oy + 270 * k) * css,
              width: 160 * k * css, height: 130 * k * css };
            await expectGolden(blank, `menu_${lang}_${phone.tag}_buttons_3x`, await page.screenshot({ clip }));
          }
          const d = await h.dump(page);
          const options = entityOf(d, 'spr_options');
          assert.ok(options, 'the options button');
          await h.tapGame(page, options.x, options.y);
          await h.waitForDump(page, (x) => x.room === 'room_02_opciones', 'the options');
          await settled(page);
          await expectGolden(blank, `options_${lang}_${phone.tag}`, await page.screenshot({ scale: 'css' }));
        } finally {
          await ctx.close().catch(() => {});
          await server.close();
        }
      });
    }
  }
});
