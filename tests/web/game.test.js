// The real web build in a phone-sized headless Chromium. Skipped until the build exists
// (build/web/site, or SL_WEB_SITE=DIR).
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const missing = h.browserMissing() || (h.siteBuilt() ? null : `no web build in ${h.SITE}`);

// What must survive a reload: the progress arrays and the variables the game saved.
function progress(d, keys) {
  const vars = {};
  for (const k of keys) if (d.vars && k in d.vars) vars[k] = d.vars[k];
  return { nivel: d.nivel, grid: d.grid, vars };
}

function savedKeys(page) {
  return [...new Set((page._slLog || []).filter((e) => e.what === 'save').flatMap((e) => e.keys || []))];
}

// The paths the save folder's IndexedDB database holds (IDBFS keeps one entry per path).
function idbfsPaths(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('/save');
    req.onerror = () => resolve([]);
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve([]);
        return;
      }
      const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      all.onsuccess = () => {
        db.close();
        resolve(all.result.map(String));
      };
      all.onerror = () => resolve([]);
    };
  }));
}

async function assetsSettled(page) {
  await page.waitForFunction(() => {
    const s = Module.slAssetStates ? Module.slAssetStates() : {};
    const v = Object.values(s);
    return v.length > 0 && v.every((x) => x === 2 || x === 3);
  }, null, { timeout: 15000 });
  return page.evaluate(() => Module.slAssetStates());
}

test('web build', { skip: missing || false }, async (t) => {
  const opts = { timeout: h.TIMEOUT };
  const browser = await h.launchBrowser();
  t.after(() => browser.close());
  const site = h.SITE;

  for (const phone of h.PHONES) {
    await t.test(`${phone.name}: loads cleanly, fills the screen, Play reaches the play screen`, opts, () =>
      h.session(browser, phone, site, async ({ page, server }) => {
        const errors = h.watchErrors(page);
        await h.openToMenu(page, server.url);
        await page.waitForSelector('#loading', { state: 'hidden', timeout: 5000 });

        const box = await page.locator('#canvas').boundingBox();
        const vw = phone.viewport.width;
        const vh = phone.viewport.height;
        assert.ok(Math.abs(box.width - vw) < 1 && Math.abs(box.height - vh) < 1, 'the canvas fills the screen');
        // The game's screen stands whole in it, as wide as the phone, centred across.
        const fit = await page.evaluate(() => [window.slFit(), document.getElementById('canvas').width]);
        const [[ox, oy, k], cw] = fit;
        assert.ok(Math.abs(480 * k - cw) < 1, `the game is as wide as the canvas, got ${480 * k} of ${cw}`);
        assert.ok(Math.abs(ox) < 1 && oy >= 0, 'whole and centred');
        const scroll = await page.evaluate(() => [document.documentElement.scrollHeight, innerHeight]);
        assert.ok(scroll[0] <= scroll[1], 'the page does not scroll');

        await h.tapPlay(page);
        // The browser holds audio back until a gesture; the tap must have let it start.
        const audio = await page.evaluate(() => (Module.slAudioState ? Module.slAudioState() : 'no audio'));
        assert.equal(audio, 'running');
        assert.deepEqual(errors, [], 'no console errors');
      }));
  }

  const phone = h.PHONES[1];

  await t.test('progress survives a reload', opts, () =>
    h.session(browser, phone, site, async ({ page, server }) => {
      const fresh = await h.openToMenu(page, server.url);
      const level = await h.tapPlay(page);
      // Find one difference: the game saves at every find.
      const spot = level.entities.find((e) => /^true\d+$/.test(e.kind));
      assert.ok(spot, 'the play screen has a difference to find');
      await h.tapGame(page, spot.x, spot.y);
      await h.waitForDump(page, () => savedKeys(page).length > 0, 'a save');
      await page.evaluate(() => window.slSaveSettled());
      const stored = await idbfsPaths(page);
      assert.ok(stored.some((p) => p !== '/save'),
        `nothing of /save reached IndexedDB (${JSON.stringify(stored)}): is sl_web_sync_save() called after each save?`);
      const keys = savedKeys(page);
      const before = progress(await h.dump(page), keys);
      assert.notDeepEqual(before, progress(fresh, keys), 'the find changed the saved state');

      await page.reload();
      const after = await h.openToMenu(page);
      assert.deepEqual(progress(after, keys), before);
    }));

  await t.test('the back button is the back key and stays in the game', opts, () =>
    h.session(browser, phone, site, async ({ page, server }) => {
      await h.openToMenu(page, server.url);
      const level = await h.tapPlay(page);
      await page.goBack();
      const d = await h.waitForDump(page, (x) => x.room !== 'room_level' || x.dialog, 'the back key');
      assert.ok(d.frame > level.frame, 'the same run of the game, not a reload');
      assert.equal(new URL(page.url()).origin, new URL(server.url).origin);
    }));

  await t.test('a still screen is not drawn again while the game runs on', opts, () =>
    h.session(browser, phone, site, async ({ page, server }) => {
      // Display frames the page asks the browser for.
      await page.addInitScript(() => {
        const raf = window.requestAnimationFrame.bind(window);
        window.slBenchRafs = 0;
        window.requestAnimationFrame = (f) => { window.slBenchRafs++; return raf(f); };
      });
      await h.openToMenu(page, server.url);
      await h.tapPlay(page);
      await assetsSettled(page);
      await page.waitForTimeout(1500); // the level's opening fade
      const at = async () => ({
        frame: (await h.dump(page)).frame,
        drawn: await page.evaluate(() => Module.slFramesDrawn()),
        rafs: await page.evaluate(() => window.slBenchRafs),
      });
      const a = await at();
      await page.waitForTimeout(1000);
      const b = await at();
      assert.ok(b.frame - a.frame >= 20, `the game's frames run on (${a.frame} -> ${b.frame})`);
      assert.ok(b.drawn - a.drawn <= 1, `frames drawn while nothing moved: ${b.drawn - a.drawn}`);
      // Resting, the game's frames run in batches and the browser makes no frames for it.
      assert.ok(b.rafs - a.rafs < (b.frame - a.frame) / 3,
        `display frames asked for while still: ${b.rafs - a.rafs} for ${b.frame - a.frame} game frames`);
      // A tap that changes the picture is drawn.
      await h.tapGame(page, 240, 120);
      await h.waitInPage(page, (n) => Module.slFramesDrawn() > n, b.drawn, 'a frame drawn after the tap');
    }));

  // The interface art comes at the phone's density (1x at 1x; the 2x variants on the 3x phone,
  // the page's densest), and a variant that fails gives way to the sprite's 1x art.
  for (const p of h.PHONES) {
    await t.test(`${p.name}: art at the phone's density, a failed variant drawn at 1x`, opts, () =>
      h.session(browser, p, site, async ({ page, server }) => {
        await page.route('**/ui/spr_title@2x.*', (r) => r.abort());
        await h.openToMenu(page, server.url);
        const s = await assetsSettled(page);
        const ui = Object.keys(s).filter((f) => f.startsWith('/assets/ui/'));
        const dense = p.deviceScaleFactor > 1;
        assert.ok(!ui.some((f) => /@3x/.test(f)), `no 3x art: ${ui}`);
        const others = ui.filter((f) => !/spr_title/.test(f));
        assert.ok(others.length > 3 && others.every((f) => /@2x\./.test(f) === dense), `art asked for: ${ui}`);
        assert.equal(s['/assets/ui/spr_title.png'], 2, 'the title at 1x');
        if (dense) assert.equal(s['/assets/ui/spr_title@2x.png'], 3, 'its 2x variant failed');
      }));
  }

  await t.test('plays offline after the first visit', opts, () =>
    h.session(browser, phone, site, async ({ page, server }) => {
      await h.openToMenu(page, server.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });
      await page.evaluate(() => navigator.serviceWorker.ready);
      await h.tapPlay(page);
      await assetsSettled(page);
      // The next three levels are kept in the very form the page fetches them in.
      const photoOf = (n) => page.evaluate((f) => Module.slAssetUrl(f), `photos/level0${n}.jpg`);
      const ahead = await Promise.all([2, 3, 4].map(photoOf));
      await h.waitInPage(page, async (want) => {
        const names = new Set();
        for (const k of await caches.keys()) {
          for (const r of await (await caches.open(k)).keys()) names.add(new URL(r.url).pathname.slice(1));
        }
        return want.every((p) => names.has(p));
      }, ahead, `the next levels kept (${ahead})`);

      await server.close(); // the network is gone
      const errors = h.watchErrors(page);
      await page.reload();
      await h.openToMenu(page);
      await h.tapPlay(page);
      const states = await assetsSettled(page);
      assert.ok(Object.values(states).every((s) => s === 2), `offline assets: ${JSON.stringify(states)}`);
      assert.deepEqual(errors, []);
    }));

  // Until the game draws, the page shows its splash where the game's splash will stand and the
  // surround in the colours the game carries on around it, so the first frame changes nothing.
  // The game is held back (its wasm delayed) for the first look.
  for (const phone of [...h.PHONES, { name: 'phone 844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 3 }]) {
    await t.test(`${phone.name}: the first paint stands and looks as the first frame`, opts, () =>
      h.session(browser, phone, site, async ({ page, server }) => {
        let release;
        const held = new Promise((r) => { release = r; });
        await page.route('**/*.wasm', async (route) => { await held; await route.continue(); });
        await page.goto(server.url);
        await page.waitForFunction(() => document.getElementById('splash').complete);
        const box = await page.evaluate(() => {
          const r = document.getElementById('splash').getBoundingClientRect();
          return [r.x, r.y, r.width, r.height];
        });
        const before = await page.screenshot({ scale: 'css' });
        release();
        // The game's splash as drawn once its art is in (the surround's, where it shows any).
        await page.waitForFunction(() => {
          if (!window.Module || !Module.slFramesDrawn || Module.slFramesDrawn() === 0) return false;
          const s = Module.slAssetStates()['/assets/ui/spr_splash_around.png'];
          return s !== 0 && s !== 1 && window.slDump().room === 'room_first';
        }, null, { timeout: 30000 });
        await page.waitForTimeout(100);
        const after = await page.screenshot({ scale: 'css' });
        const [[ox, oy, k], dpr] = await page.evaluate(() => [window.slFit(), devicePixelRatio]);
        const game = [ox / dpr, oy / dpr, (480 * k) / dpr, (640 * k) / dpr];
        box.forEach((v, i) => assert.ok(Math.abs(v - game[i]) < 1.5, `splash at ${box}, the game at ${game}`));
        // The surround's strips beside the box (the loading line at the bottom left out).
        const { width: vw, height: vh } = phone.viewport;
        const [x, y, w, hgt] = game;
        const strips = [[0, 0, vw, y - 4], [0, y + hgt + 4, vw, vh - 40 - (y + hgt + 4)],
          [0, 0, x - 4, vh - 40], [x + w + 4, 0, vw - (x + w + 4), vh - 40]].filter(([, , sw, sh]) => sw >= 8 && sh >= 8);
        const means = (png) => page.evaluate(async ([b64, rects]) => {
          const img = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
          const c = new OffscreenCanvas(img.width, img.height);
          const g = c.getContext('2d');
          g.drawImage(img, 0, 0);
          return rects.map(([rx, ry, rw, rh]) => {
            const d = g.getImageData(Math.round(rx), Math.round(ry), Math.round(rw), Math.round(rh)).data;
            const m = [0, 0, 0];
            for (let i = 0; i < d.length; i += 4) for (let ch = 0; ch < 3; ch++) m[ch] += d[i + ch];
            return m.map((v) => v / (d.length / 4));
          });
        }, [png.toString('base64'), strips]);
        const [a, b] = [await means(before), await means(after)];
        a.forEach((m, i) => assert.ok(m.every((v, ch) => Math.abs(v - b[i][ch]) <= 8),
          `strip ${strips[i]}: the page ${m.map(Math.round)}, the game ${b[i].map(Math.round)}`));
      }));
  }
});
