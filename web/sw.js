// Service worker: keeps the game's files so a phone that played once can play offline: the page
// and its code at install, every file the game has used since (what has been played), and the
// photos of the next three levels, which the page asks for when a level begins ('keep'). The
// build (web/site.cmake) fills in the version and the lists below; a new build has a new version,
// so the browser installs the new worker and the old cache is dropped.
'use strict';

const VERSION = '@SL_WEB_VERSION@';
const CACHE = 'second-look-' + VERSION;
// Fetched at install: the page, its code and the splash.
const CORE = [/*@SL_WEB_CORE@*/];
// Every other file the site has: the only ones the page may ask the worker to keep.
const LAZY = [/*@SL_WEB_LAZY@*/];

const scope = new URL(self.registration.scope);
const toURL = (path) => new URL(path, scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'no-cache' revalidates with the server, so a new version never stores an old file, while
    // the files the page itself has just downloaded cost a 304 rather than a second download.
    await cache.addAll(CORE.map((p) => new Request(toURL(p), { cache: 'no-cache' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const key of await caches.keys()) {
      if (key.startsWith('second-look-') && key !== CACHE) await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// Only ever add to this version's cache while it exists: a worker that a newer one replaced may
// still be finishing a request, and must not bring its deleted cache back.
async function ownCache() {
  return (await caches.has(CACHE)) ? caches.open(CACHE) : null;
}

// Files the page used before this worker controlled it, and the next levels' photos: fetched
// once into the cache (revalidated, so what the page has just downloaded costs a 304).
async function keep(paths) {
  const cache = await ownCache();
  if (!cache) return;
  for (const p of paths) {
    if (!LAZY.includes(p)) continue;
    const url = toURL(p);
    if (await cache.match(url)) continue;
    try {
      const r = await fetch(url, { cache: 'no-cache' });
      if (r.ok) await cache.put(url, r);
    } catch (e) {
      return; // offline again; the next visit carries on
    }
  }
}

self.addEventListener('message', (event) => {
  if (event.data && event.data.type === 'keep' && Array.isArray(event.data.paths)) {
    event.waitUntil(keep(event.data.paths));
  }
});

// Cache first: the cache is versioned, so what it holds always belongs to this build. Files not
// in it yet (an on-demand photo) come from the network and are kept for next time.
self.addEventListener('fetch', (event) => {
  const req = event.request;
  if (req.method !== 'GET' || !req.url.startsWith(scope.href)) return;
  event.respondWith((async () => {
    const url = new URL(req.url);
    url.search = '';
    url.hash = '';
    const key = req.mode === 'navigate' && url.href === scope.href ? toURL('index.html') : url.href;
    const hit = await caches.match(key, { cacheName: CACHE });
    if (hit) return hit;
    const r = await fetch(req);
    if (r.ok && r.type === 'basic') {
      const cache = await ownCache();
      if (cache) await cache.put(key, r.clone());
    }
    return r;
  })());
});
