// The README's tall-phone picture: the web build's main menu in Chromium at 390 x 844 and 3x
// density, saved at CSS pixels.   node tools/golden/tall-phone.js OUT.png   (needs the web
// build in build/web/site and npm ci in tests/web)
'use strict';

const h = require('../../tests/web/helpers');

(async () => {
  const out = process.argv[2] || 'docs/screenshots/tall_phone.png';
  const browser = await h.launchBrowser();
  const server = await h.startServer(h.SITE);
  try {
    const ctx = await browser.newContext({
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
      locale: 'en-US', serviceWorkers: 'block',
    });
    const page = await ctx.newPage();
    await h.openToMenu(page, server.url);
    // Past the title's fade-in, and nothing left to draw.
    let last = -1;
    for (let i = 0; i < 100; i++) {
      await page.waitForTimeout(150);
      const n = await page.evaluate(() => Module.slFramesDrawn());
      if (n === last) break;
      last = n;
    }
    await page.screenshot({ path: out, scale: 'css' });
    await ctx.close();
  } finally {
    await server.close();
    await browser.close();
  }
})().catch((e) => {
  console.error(e);
  process.exit(1);
});
