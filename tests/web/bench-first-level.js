#!/usr/bin/env node
// The web page's figures, fast and throttled: bytes on the wire until the first puzzle is
// playable and until the first visit is idle, page open -> menu, page open -> puzzle, Play tap
// -> puzzle, and the main thread's busy share while the puzzle stands still. Not a test: it
// prints figures.
//   node tests/web/bench-first-level.js [SITE_DIR] [--runs N] [--fast-only] [--density K]
//                                       [--lighthouse CLI]
// SL_BENCH_FILES=1 lists each run's files on standard error. With --lighthouse (the path of
// Lighthouse's cli/index.js, from `npm install lighthouse` anywhere) it also gives Lighthouse's
// mobile performance and accessibility scores, medians of N runs on the same gzip server.
// Each run: a new headless Chromium, an empty cache, a 480 x 640 touch phone (--density K: at K
// device pixels per CSS pixel, default 1, so the page picks its art for that density), the site served
// on 127.0.0.1 with gzip for text, js, json and wasm (a file's .br/.gz twin when it has one).
// "Throttled" is 1.6 Mbit/s down, 150 ms latency, the CPU slowed 4 times. Medians of N runs
// (default 5).
'use strict';

const path = require('node:path');
const h = require('./helpers');

const PHONE = { name: 'phone 480x640', viewport: { width: 480, height: 640 }, deviceScaleFactor: 1 };
const THROTTLE = { latency: 150, down: (1.6e6 / 8), up: (750e3 / 8), cpu: 4 };
const IDLE_MS = 6000; // no request for this long: the first visit is idle
const STILL_MS = 5000; // how long the still puzzle is watched

// In-page: ms since the page opened at which cond(dump) first held; polled every 25 ms.
function waitTime(page, cond, what, timeout = 60000) {
  return page.waitForFunction((src) => {
    const d = window.slDump ? window.slDump() : null;
    // eslint-disable-next-line no-new-func
    return d && new Function('d', 'return ' + src)(d) ? performance.now() : false;
  }, cond, { polling: 25, timeout }).then((r) => r.jsonValue()).catch(() => {
    throw new Error(`timed out waiting for ${what}`);
  });
}

const MENU = "(d.entities || []).some((e) => /^spr_play_[a-z]{2}$/.test(e.sprite || ''))";

async function one(site, throttled, density) {
  const server = await h.startServer(site, 0, { gzip: true });
  const browser = await h.launchBrowser();
  try {
    const ctx = await h.phoneContext(browser, { ...PHONE, deviceScaleFactor: density });
    const page = await ctx.newPage();
    const cdp = await ctx.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Performance.enable');
    if (throttled) {
      await cdp.send('Network.emulateNetworkConditions', {
        offline: false, latency: THROTTLE.latency, downloadThroughput: THROTTLE.down,
        uploadThroughput: THROTTLE.up,
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: THROTTLE.cpu });
    }
    // The Play tap's time is the page's own: its first pointerdown.
    await page.addInitScript(() => addEventListener('pointerdown', () => {
      if (window.slBenchTapAt === undefined) window.slBenchTapAt = performance.now();
    }, true));
    await page.goto(server.url, { waitUntil: 'commit' });
    const menu = await waitTime(page, MENU, 'the menu');
    const d = await h.dump(page);
    const b = h.playButton(d);
    await h.tapGame(page, b.x, b.y);
    // Playable: the play screen is up, its photo is in, and every image and font the page has
    // asked for has arrived (or failed). Sounds may still be on their way.
    const puzzle = await page.waitForFunction(() => {
      const x = window.slDump && window.slDump();
      if (!x || x.room !== 'room_level') return false;
      const s = Module.slAssetStates ? Module.slAssetStates() : {};
      const shown = Object.keys(s).filter((p) => !/\/sounds\//.test(p));
      const photo = shown.some((p) => /\/photos\//.test(p) && s[p] === 2);
      return photo && shown.every((p) => s[p] === 2 || s[p] === 3) ? performance.now() : false;
    }, null, { polling: 25, timeout: 60000 }).then((r) => r.jsonValue());
    const bytesPlayable = server.sent.reduce((a, f) => a + f.bytes, 0);
    const tapAt = await page.evaluate(() => window.slBenchTapAt);
    const playableFiles = server.sent.map((f) => `${f.path} ${f.bytes}`);

    // Idle: nothing asked of the server for IDLE_MS.
    const end = Date.now() + 60000;
    while (Date.now() < end) {
      const last = server.sent.length ? server.sent[server.sent.length - 1].at : 0;
      if (Date.now() - last > IDLE_MS) break;
      await page.waitForTimeout(250);
    }
    const bytesIdle = server.sent.reduce((a, f) => a + f.bytes, 0);

    // The still puzzle: the main thread's task time over wall time.
    const metric = async () => {
      const m = (await cdp.send('Performance.getMetrics')).metrics;
      return Object.fromEntries(m.map((x) => [x.name, x.value]));
    };
    const m0 = await metric();
    await page.waitForTimeout(STILL_MS);
    const m1 = await metric();
    const busy = (m1.TaskDuration - m0.TaskDuration) / (m1.Timestamp - m0.Timestamp);
    await ctx.close();
    if (process.env.SL_BENCH_FILES) {
      console.error(JSON.stringify({ until_playable: playableFiles,
        after: server.sent.slice(playableFiles.length).map((f) => `${f.path} ${f.bytes}`) }, null, 1));
    }
    return {
      bytes_playable: bytesPlayable,
      bytes_idle: bytesIdle,
      menu_ms: Math.round(menu),
      puzzle_ms: Math.round(puzzle),
      tap_to_puzzle_ms: Math.round(puzzle - tapAt),
      still_busy_pct: Math.round(busy * 1000) / 10,
    };
  } finally {
    await browser.close();
    await server.close();
  }
}

// Lighthouse's mobile scores (its default simulated throttling), one run.
async function lighthouse(cli, site) {
  // Asynchronously: the server answering Lighthouse's browser runs in this process.
  const run = require('node:util').promisify(require('node:child_process').execFile);
  const server = await h.startServer(site, 0, { gzip: true });
  try {
    const flags = ['--headless=new', '--disable-gpu'];
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    const { stdout: out } = await run(process.execPath, [cli, server.url, '--quiet', '--output=json',
      '--only-categories=performance,accessibility', '--form-factor=mobile',
      `--chrome-flags=${flags.join(' ')}`], {
      env: { ...process.env, CHROME_PATH: h.findChromium() }, maxBuffer: 64 << 20,
    });
    const r = JSON.parse(out);
    return {
      lighthouse_performance: Math.round(r.categories.performance.score * 100),
      lighthouse_accessibility: Math.round(r.categories.accessibility.score * 100),
    };
  } finally {
    await server.close();
  }
}

function median(xs) {
  const s = [...xs].sort((a, b) => a - b);
  const n = s.length;
  return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2;
}

async function main() {
  const args = process.argv.slice(2);
  const runsAt = args.indexOf('--runs');
  const runs = runsAt >= 0 ? Number(args[runsAt + 1]) : 5;
  const fastOnly = args.includes('--fast-only');
  const lhAt = args.indexOf('--lighthouse');
  const lhCli = lhAt >= 0 ? path.resolve(args[lhAt + 1]) : null;
  const densityAt = args.indexOf('--density');
  const density = densityAt >= 0 ? Number(args[densityAt + 1]) : 1;
  if (!(density > 0)) throw new Error('--density wants a number above 0');
  const siteArg = args.find((a, i) => !a.startsWith('--') &&
    !['--runs', '--lighthouse', '--density'].includes(args[i - 1]));
  const site = path.resolve(siteArg || h.SITE);
  if (!h.siteBuilt(site)) throw new Error(`no web build in ${site}`);
  const why = h.browserMissing();
  if (why) throw new Error(why);

  const out = { site, runs, density };
  for (const mode of fastOnly ? ['fast'] : ['fast', 'throttled']) {
    const all = [];
    for (let i = 0; i < runs; i++) all.push(await one(site, mode === 'throttled', density));
    const keys = Object.keys(all[0]);
    out[mode] = Object.fromEntries(keys.map((k) => [k, median(all.map((r) => r[k]))]));
  }
  if (lhCli) {
    const all = [];
    for (let i = 0; i < runs; i++) all.push(await lighthouse(lhCli, site));
    out.lighthouse = Object.fromEntries(Object.keys(all[0]).map((k) => [k, median(all.map((r) => r[k]))]));
  }
  console.log(JSON.stringify(out, null, 2));
}

main().catch((e) => {
  console.error(e.message);
  process.exit(1);
});
