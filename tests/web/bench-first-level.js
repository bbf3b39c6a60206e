#!/usr/bin/env node
// Bytes a first visit transfers until the first level is playable (target: 0.66 MB), on a
// phone context with an empty cache. Not a test: it prints figures.
//   node tests/web/bench-first-level.js [SITE_DIR]      (default build/web/site)
// "raw" is what this plain server sends; "gzip" is the same files at gzip -9, as a host that
// compresses would send them. Files fetched again by the service worker count once more.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const h = require('./helpers');

async function main() {
  const site = path.resolve(process.argv[2] || h.SITE);
  if (!h.siteBuilt(site)) throw new Error(`no web build in ${site}`);
  const why = h.browserMissing();
  if (why) throw new Error(why);

  const server = await h.startServer(site);
  const browser = await h.launchBrowser();
  try {
    const ctx = await h.phoneContext(browser, h.PHONES[1]);
    const page = await ctx.newPage();
    const t0 = Date.now();
    await h.openToMenu(page, server.url);
    const menuMs = Date.now() - t0;
    await h.tapPlay(page);
    await h.waitInPage(page, () => {
      const v = Object.values(Module.slAssetStates ? Module.slAssetStates() : {});
      return v.every((x) => x === 2 || x === 3);
    }, null, 'the level assets');
    const playable = server.sent.length;
    await page.waitForTimeout(1500); // let the service worker finish its install
    await ctx.close();

    const gz = new Map();
    const gzip = (p) => {
      if (!gz.has(p)) {
        const file = path.join(site, p.endsWith('/') ? p + 'index.html' : p);
        gz.set(p, zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length);
      }
      return gz.get(p);
    };
    const sum = (list) => list.reduce((a, f) => ({ raw: a.raw + f.bytes, gzip: a.gzip + gzip(f.path) }),
      { raw: 0, gzip: 0 });
    const first = server.sent.slice(0, playable);
    const later = server.sent.slice(playable);
    console.log(JSON.stringify({
      site,
      menu_ms: menuMs,
      until_playable: { ...sum(first), files: first.map((f) => `${f.path} ${f.bytes}`) },
      after_playable: { ...sum(later), files: later.map((f) => `${f.path} ${f.bytes}`) },
      target_bytes: 660000,
    }, null, 2));
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
