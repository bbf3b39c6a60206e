// Touch taps on the play screen of a phone-sized page, one a second and ten a second: every tap
// counts, however quickly the browser delivers its touch's down and up. Only the page's public
// behaviour is used (window.slDump()), so it holds for any web backend.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const h = require('./helpers');

const missing = h.browserMissing() || (h.siteBuilt() ? null : `no web build in ${h.SITE}`);

// The point of the upper photo farthest from every difference, clear of the credit button and of
// the photo's edges.
function missPoint(spots) {
  let best = { d: -1, x: 0, y: 0 };
  for (let x = 20; x <= 400; x += 20) {
    for (let y = 40; y <= 200; y += 10) {
      const d = Math.min(...spots.map((s) => Math.hypot(s.x - x, s.y - y)));
      if (d > best.d) best = { d, x, y };
    }
  }
  return best;
}

function count(d, kind) {
  return (d.counts && d.counts[kind]) || 0;
}

test('quick touch taps', { skip: missing || false }, async (t) => {
  const opts = { timeout: h.TIMEOUT };
  const browser = await h.launchBrowser();
  t.after(() => browser.close());

  for (const perSecond of [1, 10]) {
    await t.test(`${perSecond} a second: every tap counts`, opts, () =>
      h.session(browser, h.PHONES[1], h.SITE, async ({ page, server }) => {
        await h.openToMenu(page, server.url);
        const level = await h.tapPlay(page);
        const spots = level.entities.filter((e) => /^true[1-5]$/.test(e.kind));
        assert.equal(spots.length, 5, 'five differences to find');
        const miss = missPoint(spots);
        // Four finds and two misses between them.
        const taps = [spots[0], spots[1], miss, spots[2], miss, spots[3]];
        for (const p of taps) {
          await h.tapGame(page, p.x, p.y);
          await page.waitForTimeout(1000 / perSecond);
        }
        const d = await h.waitForDump(page, (x) => count(x, 'found_mark') === 8 && x.vars.lives === 1,
          'four finds and two misses', 5000).catch(async (e) => {
          const last = await h.dump(page);
          assert.fail(`${e.message}: ${count(last, 'found_mark') / 2} found, ${last.vars.lives} lives`);
        });
        assert.equal(d.vars.click, 0);
      }));
  }
});
