// Shared pieces of the browser tests: a static server on 127.0.0.1, Chromium in a phone-sized
// context, and access to the game's state through window.slDump().
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const REPO = path.resolve(__dirname, '..', '..');
const GAME_W = 480;
const GAME_H = 640;

// The folder the web build lays out (cmake/web.cmake: <build>/site); SL_WEB_SITE overrides.
const SITE = process.env.SL_WEB_SITE
  ? path.resolve(process.env.SL_WEB_SITE)
  : path.join(REPO, 'build', 'web', 'site');

// Phones the game must fit: the game's own 3:4 screen, and a tall modern one.
const PHONES = [
  { name: 'phone 480x640', viewport: { width: 480, height: 640 }, deviceScaleFactor: 1 },
  { name: 'phone 390x844', viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 },
];

function siteBuilt(dir = SITE) {
  if (!fs.existsSync(path.join(dir, 'index.html'))) return false;
  return fs.readdirSync(dir).some((f) => f.endsWith('.wasm'));
}

function findChromium() {
  const fromEnv = process.env.CHROMIUM;
  if (fromEnv) return fs.existsSync(fromEnv) ? fromEnv : null;
  const names = ['chromium', 'chromium-browser', 'google-chrome', 'google-chrome-stable'];
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const n of names) {
      const p = path.join(dir, n);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  }
  return null;
}

// Why the browser tests cannot run here, or null when they can.
function browserMissing() {
  try {
    require.resolve('playwright-core');
  } catch (e) {
    return 'playwright-core not installed (npm ci in tests/web)';
  }
  return findChromium() ? null : 'no chromium on PATH (set CHROMIUM=/path/to/chrome)';
}

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.webp': 'image/webp',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.ttf': 'font/ttf',
};

// Types a host compresses: text, code, data tables and wasm (photos and sounds are compressed
// already).
const COMPRESSIBLE = new Set(['.html', '.js', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg', '.txt']);

// Serves `root` on 127.0.0.1 at `port` (default: a free one), like a plain static host: with
// validators, so a revalidation costs a 304 and no body. A file's `.br` or `.gz` twin beside it
// is sent instead, with its Content-Encoding, to a browser that accepts it; with
// `{ gzip: true }` compressible files without a twin are gzipped on the fly, as most hosts do.
// `requests` records every path asked for, and `sent` every body that went out ({path, bytes},
// bytes as sent on the wire).
function startServer(root, port = 0, opts = {}) {
  root = path.resolve(root);
  const requests = [];
  const sent = [];
  const gzipped = new Map();
  const zlib = require('node:zlib');
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let rel = decodeURIComponent(url.pathname);
    requests.push(rel);
    if (rel.endsWith('/')) rel += 'index.html';
    const file = path.join(root, path.normalize(rel));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    const st = fs.statSync(file);
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
      Vary: 'Accept-Encoding',
    };
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    const accepts = String(req.headers['accept-encoding'] || '');
    let body = null;
    for (const [enc, ext] of [['br', '.br'], ['gzip', '.gz']]) {
      if (accepts.includes(enc) && fs.existsSync(file + ext)) {
        headers['Content-Encoding'] = enc;
        body = fs.readFileSync(file + ext);
        break;
      }
    }
    if (!body && opts.gzip && accepts.includes('gzip') && COMPRESSIBLE.has(path.extname(file))) {
      if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
      headers['Content-Encoding'] = 'gzip';
      body = gzipped.get(file);
    }
    if (!body) body = fs.readFileSync(file);
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    sent.push({ path: rel, bytes: body.length, at: Date.now() });
    res.end(body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port } = server.address();
      resolve({
        url: `http://127.0.0.1:${port}/`,
        requests,
        sent,
        close: () => new Promise((done) => {
          if (!server.listening) return done();
          server.closeAllConnections();
          server.close(() => done());
        }),
      });
    });
  });
}

async function launchBrowser() {
  const { chromium } = require('playwright-core');
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--autoplay-policy=user-gesture-required',
  ];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

function phoneContext(browser, phone) {
  return browser.newContext({
    viewport: phone.viewport,
    deviceScaleFactor: phone.deviceScaleFactor,
    isMobile: true,
    hasTouch: true,
    serviceWorkers: 'allow',
  });
}

// Records the page's console errors and uncaught exceptions.
function watchErrors(page) {
  const errors = [];
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  page.on('pageerror', (e) => errors.push(String(e)));
  return errors;
}

// Reads window.slDump(). The dump's log holds only what happened since the previous dump, so the
// entries are also kept on page._slLog for tests that look for a platform call.
async function dump(page) {
  const d = await page.evaluate(() => (window.slDump ? window.slDump() : null));
  if (d && Array.isArray(d.log)) (page._slLog = page._slLog || []).push(...d.log);
  return d;
}

async function waitForDump(page, pred, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last = null;
  while (Date.now() < end) {
    last = await dump(page);
    if (last && pred(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last dump: ${JSON.stringify(last).slice(0, 600)}`);
}

// Polls fn(arg) in the page until it is truthy and returns that value. Unlike
// page.waitForFunction, fn may be async: its promise is awaited, not taken as true.
async function waitInPage(page, fn, arg, what, timeout = 15000) {
  const end = Date.now() + timeout;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(fn, arg);
    if (last) return last;
    await page.waitForTimeout(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The menu's Play button: the entity showing spr_play_<language>.
function playButton(d) {
  return (d.entities || []).find((e) => /^spr_play_[a-z]{2}$/.test(e.sprite || ''));
}

// Taps the game's screen point (x, y) of 480x640, wherever the game places its screen on the
// canvas (window.slFit) and the canvas sits on the page.
async function tapGame(page, x, y) {
  const r = await page.locator('#canvas').boundingBox();
  const f = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { fit: window.slFit ? window.slFit() : null, w: c.width, h: c.height };
  });
  const [ox, oy, k] = f.fit || [0, 0, f.w / GAME_W];
  await page.touchscreen.tap(r.x + ((ox + x * k) * r.width) / f.w, r.y + ((oy + y * k) * r.height) / f.h);
}

// Opens the game (or, without a url, waits on the page as it is) until the main menu shows its
// Play button.
async function openToMenu(page, url) {
  if (url) await page.goto(url);
  return waitForDump(page, (d) => playButton(d), 'the main menu', 30000);
}

async function tapPlay(page) {
  const menu = await waitForDump(page, (d) => playButton(d), 'the Play button');
  const b = playButton(menu);
  await tapGame(page, b.x, b.y);
  return waitForDump(page, (d) => d.room === 'room_level', 'the play screen');
}

// Runs fn({ page, ctx, server }) on a new phone context with `root` served, and closes both
// whatever happens (a server left open would keep the test process alive).
async function session(browser, phone, root, fn) {
  const server = await startServer(root);
  const ctx = await phoneContext(browser, phone);
  try {
    return await fn({ page: await ctx.newPage(), ctx, server });
  } finally {
    await ctx.close().catch(() => {});
    await server.close();
  }
}

// Per-test limit: a hung browser fails the test instead of the run.
const TIMEOUT = 120000;

module.exports = {
  TIMEOUT, session,
  GAME_W, GAME_H, PHONES, REPO, SITE, browserMissing, dump, findChromium, launchBrowser,
  openToMenu, phoneContext, waitInPage, playButton, siteBuilt, startServer, tapGame, tapPlay, waitForDump,
  watchErrors,
};
