'use strict';
const h = require('./helpers.js');
(async () => {
  const browser = await h.launchBrowser();
  const phones = [
    { name: '360x640', viewport: { width: 360, height: 640 }, deviceScaleFactor: 1 },
    { name: '390x844x3', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
    { name: '844x390', viewport: { width: 844, height: 390 }, deviceScaleFactor: 1 },
  ];
  for (const lang of ['en', 'ru', 'zh']) {
    for (const phone of phones) {
      const server = await h.startServer(h.SITE);
      const ctx = await browser.newContext({ viewport: phone.viewport, deviceScaleFactor: phone.deviceScaleFactor,
        isMobile: true, hasTouch: true, locale: lang });
      const page = await ctx.newPage();
      await h.openToMenu(page, server.url || `http://127.0.0.1:${server.port}/`);
      await page.waitForTimeout(1500);
      await page.screenshot({ path: `/work/review-18/web_menu_${lang}_${phone.name}.png` });
      const d = await h.dump(page);
      const b = h.playButton(d);
      const s = await page.evaluate(() => { const c = document.querySelector('#canvas'); return { w: c.width, h: c.height }; });
      console.log(lang, phone.name, 'canvas', JSON.stringify(s));
      await ctx.close();
      await server.close();
    }
  }
  await browser.close();
})().catch((e) => { console.error(e); process.exit(1); });
