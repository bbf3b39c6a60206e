// Page glue for the web build of Second Look. It runs before the game's Emscripten output and
// sets up what a phone app gets from its OS: a frame that never scrolls or zooms, audio that
// starts at the first tap, the system back button, saved progress that outlives the tab, photos
// fetched when a level needs them, and offline play once the game has been opened.
//
// The C side (src/backends/web) talks to this file through web/library.js; docs/web.md lists the
// contract.
'use strict';

(function () {
  const SAVE_DIR = '/save';
  const ASSET_DIR = '/assets';
  const ASSET_STATE = { missing: 0, loading: 1, ready: 2, failed: 3 };

  const canvas = document.getElementById('canvas');
  const splash = document.getElementById('splash');
  const loading = document.getElementById('loading');
  const loadingText = document.getElementById('loading-text');
  const data = (document.currentScript && document.currentScript.dataset) || {};
  const gameScript = data.game;
  // Art and photos with a smaller WebP twin on the site, and the font's parts with their unicode ranges
  // (web/pack-site.py); without them the original files are fetched.
  const webp = new Set((data.webp || '').split(' ').filter(Boolean));
  const fontParts = (data.fonts || '').split(' ').filter(Boolean).map((p) => {
    const [file, range] = p.split('|');
    return { file, range };
  });

  // --- Loading indicator and failures --------------------------------------------------------

  // The page shows the splash art itself from its first paint; the game's splash counts from
  // then (sl_web_since_first_paint), so the load hides behind it. The first paint is the
  // browser's first contentful paint, or the splash's arrival where that is not reported.
  let firstPaintAt = null;
  function painted(at) {
    if (firstPaintAt === null || at < firstPaintAt) firstPaintAt = at;
  }
  try {
    for (const e of performance.getEntriesByName('first-contentful-paint')) painted(e.startTime);
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.name === 'first-contentful-paint') painted(e.startTime);
    }).observe({ type: 'paint', buffered: true });
  } catch (e) { /* no paint timing here */ }
  if (splash) {
    if (splash.complete && splash.naturalWidth) painted(performance.now());
    else splash.addEventListener('load', () => painted(performance.now()));
  }

  let firstFrameShown = false;
  function firstFrame() {
    if (firstFrameShown) return;
    firstFrameShown = true;
    loading.classList.add('done');
    setTimeout(() => { loading.hidden = true; }, 250);
    if (splash) splash.hidden = true;
  }

  function fail(text) {
    loading.hidden = true;
    document.getElementById('failure-text').textContent = text || '';
    document.getElementById('failure').hidden = false;
  }

  function setStatus(text) {
    // Emscripten reports "Downloading data... (done/total)" while the preloaded files arrive.
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m && +m[2] > 0) {
      loadingText.textContent = 'Loading… ' + Math.floor((100 * +m[1]) / +m[2]) + '%';
    } else if (text) {
      loadingText.textContent = 'Loading…';
    }
  }

  // --- Saved progress: /save is an IndexedDB-backed folder -------------------------------------

  // `loaded` stays false if the saved files could not be read: writing then would replace the
  // player's progress in IndexedDB with a fresh game, so that session plays without saving.
  const save = { loaded: false, busy: false, again: false, waiters: [] };
  const SAVE_LOAD_LIMIT_MS = 8000;

  function mountSave() {
    const FS = Module.FS;
    try { FS.mkdir(SAVE_DIR); } catch (e) { /* already there */ }
    FS.mount(FS.filesystems.IDBFS, {}, SAVE_DIR);
    // main() must see the saved files, so it waits for them to be read back, and for the word
    // whether this tab holds them (web/save-lock.js).
    const tabLock = window.slSaveLock;
    if (tabLock && tabLock.ready) {
      Module.addRunDependency('sl-save-lock');
      tabLock.ready.then(() => Module.removeRunDependency('sl-save-lock'));
    }
    Module.addRunDependency('sl-save');
    let waiting = true;
    const go = () => {
      if (!waiting) return;
      waiting = false;
      Module.removeRunDependency('sl-save');
    };
    const limit = setTimeout(() => {
      console.warn('second-look: saved progress is taking too long to read; playing without saving');
      go();
    }, SAVE_LOAD_LIMIT_MS);
    FS.syncfs(true, (err) => {
      clearTimeout(limit);
      if (err) console.warn('second-look: could not read saved progress', err);
      else if (waiting) save.loaded = true;
      go();
    });
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
  }

  // Called by the game after each save file is closed (it was written to a temporary file and
  // renamed, so what reaches IndexedDB is always a whole file). Syncs never overlap: a request
  // during a sync runs once more after it.
  function syncSave() {
    if (!Module.FS || !save.loaded) return;
    // Another tab holds the saved progress: this one keeps its game in memory.
    if (window.slSaveLock && !window.slSaveLock.held) return;
    if (save.busy) { save.again = true; return; }
    save.busy = true;
    Module.FS.syncfs(false, (err) => {
      save.busy = false;
      if (err) console.warn('second-look: could not store progress', err);
      if (save.again) { save.again = false; syncSave(); return; }
      save.waiters.splice(0).forEach((resolve) => resolve());
    });
  }

  // Resolves once nothing is waiting to reach IndexedDB.
  function saveSettled() {
    if (!save.busy) return Promise.resolve();
    return new Promise((resolve) => save.waiters.push(resolve));
  }

  addEventListener('pagehide', syncSave);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') syncSave();
  });

  // --- Photos on demand ------------------------------------------------------------------------
  // Only the menus' files are preloaded into /assets. A level's photo pair is fetched when the
  // game asks for it and written to the same path in the in-memory file system, through a
  // temporary name so the game never sees half a file.

  const assets = new Map(); // path -> state

  // The site's URL of an asset file ('ui/x.png'), its WebP twin where the site has one. A
  // density variant ('ui/x@2x.png') has a twin exactly when its 1x file has one.
  function assetUrl(file) {
    const twin = webp.has(file.replace(/@\dx(\.[a-z]+)$/, '$1'));
    return 'assets/' + (twin ? file.replace(/\.(png|jpg)$/, '.webp') : file);
  }

  function assetPath(path) {
    return path.charAt(0) === '/' ? path : '/' + path;
  }

  function exists(path) {
    try { return Module.FS.analyzePath(path).exists; } catch (e) { return false; }
  }

  function assetState(path) {
    path = assetPath(path);
    const s = assets.get(path);
    if (s !== undefined && s !== ASSET_STATE.ready) return s;
    return Module.FS && exists(path) ? ASSET_STATE.ready : ASSET_STATE.missing;
  }

  const inflight = new Map(); // path -> Promise<boolean>

  function fetchAsset(path) {
    path = assetPath(path);
    if (assetState(path) === ASSET_STATE.ready) return Promise.resolve(true);
    if (inflight.has(path)) return inflight.get(path);
    assets.set(path, ASSET_STATE.loading);
    const url = path.slice(1); // relative to the page, so the game can live in any folder
    const p = fetch(url)
      .then((r) => {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      })
      .then((buf) => {
        const FS = Module.FS;
        const dir = path.slice(0, path.lastIndexOf('/'));
        if (dir) FS.mkdirTree(dir);
        const part = path + '.part';
        FS.writeFile(part, new Uint8Array(buf));
        FS.rename(part, path);
        assets.set(path, ASSET_STATE.ready);
        return true;
      })
      .catch((err) => {
        console.warn('second-look: could not fetch ' + url, err);
        assets.set(path, ASSET_STATE.failed);
        return false;
      })
      .finally(() => inflight.delete(path));
    inflight.set(path, p);
    return p;
  }

  // --- Service worker ----------------------------------------------------------------------------

  // Asks the worker to keep files (paths under the site such as 'assets/photos/level02.jpg').
  // Files the page fetches while the worker controls it are kept as they pass; the ones it
  // fetched before are handed over once the worker takes control.
  const kept = new Set();
  function keep(paths) {
    const sw = navigator.serviceWorker && navigator.serviceWorker.controller;
    const fresh = paths.map((p) => fetchedAs(p.charAt(0) === '/' ? p.slice(1) : p)).filter((p) => !kept.has(p));
    if (!sw || !fresh.length) return;
    fresh.forEach((p) => kept.add(p));
    sw.postMessage({ type: 'keep', paths: fresh });
  }
  // The file the page fetches for an asset path ('assets/ui/x.png' may come as x.webp).
  function fetchedAs(path) {
    return path.startsWith('assets/') ? assetUrl(path.slice('assets/'.length)) : path;
  }
  function keepUsed() {
    const used = [...assets].filter(([, s]) => s === ASSET_STATE.ready).map(([p]) => p);
    // The splash in the density the page chose (the worker fetches only the 1x one itself).
    const base = new URL('.', location.href).href;
    if (splash && splash.currentSrc && splash.currentSrc.startsWith(base)) {
      used.push(splash.currentSrc.slice(base.length));
    }
    keep(used);
  }

  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((err) => {
        console.warn('second-look: no offline support', err);
      });
    });
    navigator.serviceWorker.addEventListener('controllerchange', keepUsed);
    navigator.serviceWorker.ready.then(() => setTimeout(keepUsed, 0));
  }

  // --- Audio: browsers keep an AudioContext suspended until a user gesture ----------------------

  function unlockAudio() {
    if (Module.slAudioUnlock) Module.slAudioUnlock();
  }

  // --- The canvas: as many pixels as the screen has under its CSS box --------------------------

  function sizeCanvas() {
    const r = canvas.getBoundingClientRect();
    const k = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(r.width * k));
    const h = Math.max(1, Math.round(r.height * k));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (window.Module && Module.slCanvasResized) Module.slCanvasResized();
    }
  }
  sizeCanvas();
  addEventListener('resize', sizeCanvas);
  if (window.ResizeObserver) new ResizeObserver(sizeCanvas).observe(canvas);

  // --- Input: the primary pointer and two keys, queued for the game's next frame ----------------

  function pointer(what) {
    return (e) => {
      if (!e.isPrimary || typeof Module._sl_web_pointer !== 'function') return;
      if (what === 0 && canvas.setPointerCapture) {
        try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* gone already */ }
      }
      const r = canvas.getBoundingClientRect();
      Module._sl_web_pointer(what, ((e.clientX - r.left) * canvas.width) / r.width,
        ((e.clientY - r.top) * canvas.height) / r.height);
      if (what === 0) e.preventDefault();
    };
  }
  canvas.addEventListener('pointerdown', pointer(0));
  canvas.addEventListener('pointermove', pointer(1));
  canvas.addEventListener('pointerup', pointer(2));
  canvas.addEventListener('pointercancel', pointer(2));
  addEventListener('keydown', (e) => {
    if (e.repeat || typeof Module._sl_web_key !== 'function') return;
    if (e.key === 'Escape') Module._sl_web_key(0);
    else if (e.key === 'Enter') Module._sl_web_key(1);
  });

  // --- Back button and back gesture -> the game's back key --------------------------------------
  // We keep one extra history entry above the page. Going back pops it: we tell the game, and put
  // the entry back at the next touch (browsers ignore entries pushed without a user gesture when
  // the user goes back, so it is pushed from inside one). Two backs without a touch in between
  // leave the page, which is what a phone does at the end of the back stack too.

  let armed = history.state && history.state.sl === 'game';

  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({ sl: 'game' }, '');
  }

  function sendBack() {
    if (typeof Module._sl_web_back === 'function') {
      Module._sl_web_back();
      return;
    }
    // Without the hook, a synthetic Escape is the back key.
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, {
        key: 'Escape', code: 'Escape', keyCode: 27, which: 27, bubbles: true,
      }));
    }
  }

  addEventListener('popstate', () => {
    if (!armed) return;
    armed = false;
    if (Module.calledRun) sendBack();
    if (navigator.userActivation && navigator.userActivation.isActive) arm();
  });

  // The game's own "quit" leaves the page the way the back button would. Where there is no page
  // to go back to (the game opened in a new tab), a panel offers to play again.
  function quit() {
    const steps = history.state && history.state.sl === 'game' ? -2 : -1;
    armed = false;
    history.go(steps);
    setTimeout(() => {
      if (document.visibilityState !== 'visible') return;
      document.getElementById('failure-title').textContent = 'Thanks for playing Second Look.';
      document.getElementById('failure-button').textContent = 'Play again';
      fail('');
    }, 600);
  }

  // --- Gestures the page must not act on ------------------------------------------------------

  function onGesture() {
    unlockAudio();
    if (Module.calledRun) arm();
  }
  for (const type of ['pointerdown', 'touchend', 'mousedown', 'keydown']) {
    addEventListener(type, onGesture, { capture: true, passive: true });
  }
  // iOS Safari ignores user-scalable=no: stop pinch and double-tap zoom by hand.
  document.addEventListener('gesturestart', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('touchmove', (e) => {
    if (e.touches.length > 1) e.preventDefault();
  }, { passive: false });
  document.addEventListener('dblclick', (e) => e.preventDefault(), { passive: false });
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  document.addEventListener('wheel', (e) => { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // --- The game's state for tests and bug reports --------------------------------------------------

  function utf8(ptr) {
    const f = Module.UTF8ToString || (typeof UTF8ToString === 'function' && UTF8ToString);
    return f ? f(ptr) : '';
  }

  // The same JSON object the headless runner's `dump` prints, or null before the game runs.
  window.slDump = function () {
    if (!Module.calledRun || typeof Module._sl_web_dump !== 'function') return null;
    const ptr = Module._sl_web_dump();
    return ptr ? JSON.parse(utf8(ptr)) : null;
  };
  // Where the game's screen stands on the canvas: [x, y, scale] in canvas pixels.
  window.slFit = function () {
    if (!Module.calledRun || typeof Module._sl_web_fit !== 'function') return null;
    const ptr = Module._sl_web_fit();
    return ptr ? JSON.parse(utf8(ptr)) : null;
  };
  window.slSaveSettled = saveSettled;

  // --- The Emscripten module --------------------------------------------------------------------

  window.Module = {
    canvas,
    arguments: ['--assets', ASSET_DIR, '--save-dir', SAVE_DIR],
    preRun: [mountSave],
    print: (text) => console.log(text),
    // The game's standard error holds warnings, not page errors.
    printErr: (text) => console.warn(text),
    setStatus,
    onAbort: (what) => fail(String(what || '')),
    onRuntimeInitialized: () => {
      // main() runs right after this; the game says when its first whole picture is up (its
      // images in). Should it never say so, the page's splash and indicator go after a while.
      setTimeout(firstFrame, 8000);
    },
    // Called from web/library.js.
    slFirstFrame: firstFrame,
    slSyncSave: syncSave,
    slFetchAsset: fetchAsset,
    slAssetState: assetState,
    slAssetStates: () => Object.fromEntries(assets),
    slTrackAsset: (path, state) => {
      assets.set(path, state);
      if (state === ASSET_STATE.ready) keep([path]);
    },
    slKeep: keep,
    slAssetUrl: assetUrl,
    slFontParts: fontParts,
    slSinceFirstPaint: () => (firstPaintAt === null ? 0 : performance.now() - firstPaintAt),
    slQuit: quit,
    slVibrate: (ms) => { if (navigator.vibrate) navigator.vibrate(ms); },
  };

  if (gameScript) {
    const s = document.createElement('script');
    s.src = gameScript;
    s.async = true;
    s.onerror = () => fail('The game files could not be loaded. Check the connection and try again.');
    document.body.appendChild(s);
  }
})();
