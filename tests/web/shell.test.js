// The page glue and the service worker around a stand-in for the game (tests/web/stub-site.js),
// so they are checked even where no wasm build exists.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const h = require('./helpers');
const { makeStubSite, cmakeMissing } = require('./stub-site');

const missing = h.browserMissing() || cmakeMissing();
const opts = { timeout: h.TIMEOUT };

async function ready(page) {
  await page.waitForFunction(() => window.Module && Module.calledRun);
}

test('page glue', { skip: missing || false }, async (t) => {
  const site = makeStubSite();
  const browser = await h.launchBrowser();
  t.after(async () => {
    await browser.close();
    fs.rmSync(site, { recursive: true, force: true });
  });

  await t.test('the back button reaches the game once per press and the page stays', opts, () =>
    h.session(browser, h.PHONES[0], site, async ({ page, server }) => {
      await page.goto(server.url);
      await ready(page);
      for (let i = 1; i <= 2; i++) {
        await page.touchscreen.tap(240, 320); // a touch puts the history entry (back) in place
        await page.goBack();
        await page.waitForFunction((n) => window.stubBacks === n, i, { timeout: 5000 });
      }
      assert.equal(await page.evaluate(() => window.stubBacks), 2);
      assert.equal(page.url(), server.url);
    }));

  await t.test('on-demand assets land whole at their path, failures are reported', opts, () =>
    h.session(browser, h.PHONES[0], site, async ({ page, server }) => {
      await page.goto(server.url);
      await ready(page);
      const r = await page.evaluate(async () => {
        const p = '/assets/photos/level01.jpg';
        const before = Module.slAssetState(p);
        const pending = Module.slFetchAsset(p);
        const during = Module.slAssetState(p);
        const ok = await pending;
        const text = new TextDecoder().decode(Module.FS.readFile(p));
        const bad = await Module.slFetchAsset('/assets/photos/none.jpg');
        return {
          before, during, ok, text, bad,
          part: Module.FS.analyzePath(p + '.part').exists,
          after: Module.slAssetState(p), failed: Module.slAssetState('/assets/photos/none.jpg'),
        };
      });
      assert.deepEqual(r, {
        before: 0, during: 1, ok: true, text: 'photo one', bad: false, part: false, after: 2, failed: 3,
      });
    }));

  await t.test('offline from the cache, and a new build replaces it', opts, async () => {
    const dir = makeStubSite('one');
    const ctx = await h.phoneContext(browser, h.PHONES[1]);
    let server = await h.startServer(dir);
    try {
      const port = Number(new URL(server.url).port);
      const page = await ctx.newPage();
      await page.goto(server.url);
      await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 15000 });
      await page.evaluate(() => Module.slFetchAsset('assets/photos/level01.jpg'));
      // The page asks for a photo it has not used (a level ahead) to be kept, and for a file
      // the site does not list, which the worker must refuse.
      await page.evaluate(() => navigator.serviceWorker.controller.postMessage(
        { type: 'keep', paths: ['assets/photos/level02.jpg', 'stub-game.data?x', '../elsewhere'] }));
      await h.waitInPage(page, async () => {
        const keys = await caches.keys();
        return keys.length === 1 && !!(await caches.match('assets/photos/level02.jpg'));
      }, null, 'the other photos in the cache');
      const oldCaches = await page.evaluate(() => caches.keys());

      await server.close();
      server = null;
      await page.reload();
      await ready(page);
      assert.equal(await page.evaluate(() => window.stubVersion), 'one');
      const offline = await page.evaluate(async () => [
        await Module.slFetchAsset('/assets/photos/level01.jpg'),
        await Module.slFetchAsset('/assets/photos/level02.jpg'),
      ]);
      assert.deepEqual(offline, [true, true], 'photos from the cache');

      // A new build on the same address: the next visit gets it, and only its cache is kept.
      makeStubSite('two', dir);
      server = await h.startServer(dir, port);
      await page.reload();
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await h.waitInPage(page, async (old) => {
        const keys = await caches.keys();
        return keys.length === 1 && keys[0] !== old[0];
      }, oldCaches, 'the new cache in place of the old');
      await page.reload();
      await ready(page);
      assert.equal(await page.evaluate(() => window.stubVersion), 'two');
      const after = await page.evaluate(() => caches.keys());
      assert.equal(after.length, 1, `one cache left: ${after}`);
      assert.notEqual(after[0], oldCaches[0]);
    } finally {
      await ctx.close().catch(() => {});
      if (server) await server.close();
      fs.rmSync(dir, { recursive: true, force: true });
    }
  });

  for (const phone of h.PHONES) {
    await t.test(`the frame on a ${phone.name}`, opts, () =>
      h.session(browser, phone, site, async ({ page, server }) => {
        await page.goto(server.url);
        await ready(page);
        await page.waitForSelector('#loading', { state: 'hidden', timeout: 5000 });
        const f = await page.evaluate(() => {
          const canvas = document.getElementById('canvas');
          const c = canvas.getBoundingClientRect();
          const cs = getComputedStyle(document.body);
          window.scrollTo(0, 500);
          return {
            c: [c.x, c.y, c.width, c.height],
            touch: getComputedStyle(canvas).touchAction,
            select: cs.userSelect || cs.webkitUserSelect,
            scrolled: scrollY,
            meta: document.querySelector('meta[name=viewport]').content,
          };
        });
        const [x, y, w, hgt] = f.c;
        const { width: vw, height: vh } = phone.viewport;
        assert.ok(Math.abs(w - vw) < 1 && Math.abs(hgt - vh) < 1 && Math.abs(x) < 1 && Math.abs(y) < 1,
          `the canvas fills the screen, got ${w}x${hgt} at ${x},${y}`);
        assert.equal(f.touch, 'none');
        assert.equal(f.select, 'none');
        assert.equal(f.scrolled, 0);
        // Zoom is kept out by touch-action and the page's gesture handlers, not by the viewport
        // tag, which must leave it to the reader.
        assert.doesNotMatch(f.meta, /user-scalable=no|maximum-scale/);
      }));
  }
});
