// Two tabs of the game on one site: the first holds the saved progress, the second says so and
// plays from memory, and nothing it does reaches the stored progress.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const missing = h.browserMissing() || (h.siteBuilt() ? null : `no web build in ${h.SITE}`);

// The stored save file's text, from IndexedDB, or null.
function storedSave(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.open('/save');
    req.onerror = () => resolve(null);
    req.onsuccess = () => {
      const db = req.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        resolve(null);
        return;
      }
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/save/save.ini');
      get.onsuccess = () => {
        db.close();
        const c = get.result && get.result.contents;
        resolve(c ? new TextDecoder().decode(c) : null);
      };
      get.onerror = () => resolve(null);
    };
  }));
}

test('two tabs', { skip: missing || false }, async (t) => {
  const browser = await h.launchBrowser();
  t.after(() => browser.close());

  await t.test('one tab holds the save, the other says so and writes nothing', { timeout: h.TIMEOUT }, () =>
    h.session(browser, h.PHONES[0], h.SITE, async ({ page, ctx, server }) => {
      await h.openToMenu(page, server.url);
      assert.equal(await page.evaluate(() => window.slSaveLock.held), true, 'the first tab holds the save');
      // A find in the first tab reaches the stored progress.
      const level = await h.tapPlay(page);
      const spot = level.entities.find((e) => /^true\d+$/.test(e.kind));
      await h.tapGame(page, spot.x, spot.y);
      // The find, then its score popup's own save of the score.
      await h.waitForDump(page, (d) => d.vars.ok === 1 && d.vars.score === 100, 'a find and its points');
      await page.evaluate(() => window.slSaveSettled());
      const stored = await storedSave(page);
      assert.ok(stored && stored.includes('ok=1'), `the find was stored: ${stored}`);

      const second = await ctx.newPage();
      await h.openToMenu(second, server.url);
      assert.equal(await second.evaluate(() => window.slSaveLock.held), false, 'the second tab does not');
      const notice = await second.locator('#save-lock-notice').textContent();
      assert.match(notice, /open in another tab/);
      // The second tab plays from the stored progress, and its finds stay in memory.
      const menu = await h.dump(second);
      assert.equal(menu.vars.ok, 1);
      const level2 = await h.tapPlay(second);
      // A lower copy of another difference: the notice covers the top of the screen.
      const spots = level2.entities.filter((e) => /^true(\d)\1$/.test(e.kind));
      const other = spots.find((e) => e.kind !== spot.kind + spot.kind.slice(-1)) || spots[0];
      await h.tapGame(second, other.x, other.y);
      await h.waitForDump(second, (d) => d.vars.ok === 2 && d.vars.score === 200, 'a find in the second tab');
      await second.evaluate(() => new Promise((r) => setTimeout(r, 500)));
      await second.evaluate(() => window.slSaveSettled());
      assert.equal(await storedSave(page), stored, 'the second tab wrote nothing');
    }));
});

test('the second tab speaks the player\'s language', { skip: missing || false }, async (t) => {
  const browser = await h.launchBrowser();
  t.after(() => browser.close());
  const server = await h.startServer(h.SITE);
  t.after(() => server.close());
  const ctx = await browser.newContext({ viewport: h.PHONES[0].viewport, locale: 'ru' });
  t.after(() => ctx.close().catch(() => {}));
  const first = await ctx.newPage();
  await h.openToMenu(first, server.url);
  const second = await ctx.newPage();
  await h.openToMenu(second, server.url);
  const notice = await second.locator('#save-lock-notice').textContent();
  assert.match(notice, /^Игра Second Look уже открыта в другой вкладке/);
  assert.equal(await first.locator('#save-lock-notice').count(), 0, 'the first tab says nothing');
});
