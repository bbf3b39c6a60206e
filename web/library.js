// The browser's side of the web backend (src/backends/web), linked with --js-library by
// cmake/web.cmake: the canvas the frame is drawn on, images decoded by the browser, Web Audio,
// and the calls into the page glue (web/shell.js). The contract is web/include/sl_web.h and
// docs/web.md.
mergeInto(LibraryManager.library, {
  // Shared state: the canvas, the images by sprite id, the sounds by name.
  $SLW: {
    ctx: null,
    dirty: 1,
    // Something drawn has changed: the next frame draws, and comes at the next display frame.
    setDirty: function () {
      SLW.dirty = 1;
      SLW.wake();
    },
    // --- the frame loop (sl_web_run): display frames while the picture moves; while it stands
    // still the game asks for a rest, and its frames run in batches every REST_MS, which leaves
    // the browser with no frame of its own to make. A hidden page rests on display frames,
    // which the browser holds back, as before.
    REST_MS: 100,
    raf: 0,
    timer: 0,
    turn: function () {
      SLW.raf = 0;
      SLW.timer = 0;
      const next = Module['_sl_web_frame']();
      if (next === 2 && !document.hidden) SLW.timer = setTimeout(SLW.turn, SLW.REST_MS);
      else if (next) SLW.raf = requestAnimationFrame(SLW.turn);
    },
    wake: function () {
      if (!SLW.timer) return;
      clearTimeout(SLW.timer);
      SLW.timer = 0;
      SLW.raf = requestAnimationFrame(SLW.turn);
    },
    drawn: 0,
    images: [],
    fontState: 0, // 1 once the font's faces are known to the page
    ascent: 1.16, // the game font's ascent and line height, in ems
    line: 1.448,
    context: function () {
      if (!SLW.ctx) SLW.ctx = Module.canvas.getContext('2d', { alpha: false });
      return SLW.ctx;
    },
    colour: function (rgb) {
      return '#' + (0x1000000 + rgb).toString(16).slice(1);
    },
    // The page's asset table (Module.slAssetStates) lists every file asked for.
    track: function (file, state) {
      if (Module.slTrackAsset) Module.slTrackAsset('/assets/' + file, state);
    },
    url: function (file) {
      return Module.slAssetUrl ? Module.slAssetUrl(file) : 'assets/' + file;
    },
    // The game font as FontFaces: its WOFF2 parts by script when the site has them (each is
    // fetched only when a text needs it), else the whole font.
    font: function () {
      if (SLW.fontState || typeof FontFace === 'undefined') return;
      SLW.fontState = 1;
      const parts = Module.slFontParts && Module.slFontParts.length ? Module.slFontParts
        : [{ file: 'fonts/game.otf', range: null }];
      for (const p of parts) {
        const face = new FontFace('slgame', 'url(' + SLW.url(p.file) + ')',
          p.range ? { unicodeRange: p.range } : {});
        document.fonts.add(face);
        face.loaded.then(function () { SLW.track(p.file, 2); }, function () { SLW.track(p.file, 3); });
      }
      // The Latin part (digits, the scores) is wanted by every screen: fetched at once.
      document.fonts.load('20px slgame', '0').catch(function () {});
    },
    // Whether text s can be drawn at font spec now: its font parts are in, or failed (then the
    // browser's own font stands in). The first time, their loading starts and the frame is
    // drawn again when they are in.
    texts: null, // spec + text -> 1 its font parts are loading, 2 drawable
    textReady: function (spec, s) {
      SLW.font();
      if (!SLW.texts) SLW.texts = new Map();
      const key = spec + '\x1f' + s;
      const state = SLW.texts.get(key);
      if (state === 2) return true;
      if (state === 1) return false;
      if (document.fonts.check(spec, s)) {
        SLW.texts.set(key, 2);
        return true;
      }
      SLW.texts.set(key, 1);
      document.fonts.load(spec, s).catch(function () {}).then(function () {
        SLW.texts.set(key, 2);
        SLW.setDirty();
      });
      return false;
    },
    // An image tinted by rgb (multiplied), made once per image and colour.
    tinted: function (img, rgb) {
      if (rgb === 0xffffff) return img.bmp;
      img.tints = img.tints || {};
      let c = img.tints[rgb];
      if (!c) {
        c = document.createElement('canvas');
        c.width = img.bmp.width;
        c.height = img.bmp.height;
        const x = c.getContext('2d');
        x.drawImage(img.bmp, 0, 0);
        x.globalCompositeOperation = 'multiply';
        x.fillStyle = SLW.colour(rgb);
        x.fillRect(0, 0, c.width, c.height);
        x.globalCompositeOperation = 'destination-in';
        x.drawImage(img.bmp, 0, 0);
        img.tints[rgb] = c;
      }
      return c;
    },
    // --- sounds
    audio: null, // the AudioContext, made at the first tap
    master: null,
    sounds: {}, // name -> {buffer, state, gain, loop, source, want, asked}
    sound: function (name) {
      let s = SLW.sounds[name];
      if (!s) s = SLW.sounds[name] = { buffer: null, state: 0, value: 100, node: null, source: null, want: false };
      return s;
    },
    // Long sounds (the loops) wait until what the screen shows is in: fetched once no image has
    // been on its way for QUIET_MS. Short ones are small and come at once.
    imagesLoading: 0,
    QUIET_MS: 1000,
    pumpSounds: function () {
      if (SLW.imagesLoading || !SLW.audio) return;
      for (const name in SLW.sounds) {
        const s = SLW.sounds[name];
        if (s.want && s.loop && !s.state) SLW.loadSound(name, s, true);
      }
    },
    loadSound: function (name, s, now) {
      if (s.state || !SLW.audio) return;
      if (s.loop && !now) {
        if (!SLW.imagesLoading) setTimeout(SLW.pumpSounds, SLW.QUIET_MS);
        return;
      }
      s.state = 1;
      const file = 'sounds/' + name + '.ogg';
      SLW.track(file, 1);
      fetch(SLW.url(file)).then(function (r) {
        if (!r.ok) throw new Error('HTTP ' + r.status);
        return r.arrayBuffer();
      }).then(function (b) {
        return SLW.audio.decodeAudioData(b);
      }).then(function (buf) {
        s.buffer = buf;
        s.state = 2;
        SLW.track(file, 2);
        // A loop still wanted, or a short sound asked for a moment ago, starts now.
        if (s.want && (s.loop || performance.now() - s.asked < 400)) SLW.start(s);
      }).catch(function (e) {
        s.state = 3;
        SLW.track(file, 3);
        console.warn('second-look: cannot play ' + file, e);
      });
    },
    start: function (s) {
      if (s.source) { try { s.source.stop(); } catch (e) { /* ended */ } }
      if (!s.node) {
        s.node = SLW.audio.createGain();
        s.node.gain.value = s.value / 100;
        s.node.connect(SLW.master);
      }
      const src = SLW.audio.createBufferSource();
      src.buffer = s.buffer;
      src.loop = s.loop;
      src.connect(s.node);
      src.onended = function () { if (s.source === src) { s.source = null; s.want = false; } };
      s.source = src;
      src.start();
    },
    volume: 100,
  },

  sl_web_first_frame: function () {
    if (Module.slFirstFrame) Module.slFirstFrame();
  },

  // A save file was closed (written atomically): copy /save to IndexedDB.
  sl_web_sync_save: function () {
    if (Module.slSyncSave) Module.slSyncSave();
  },

  // Starts fetching an asset into the in-memory file system ("/assets/..."). Returns at once.
  sl_web_fetch_asset: function (path) {
    if (Module.slFetchAsset) Module.slFetchAsset(UTF8ToString(path));
  },

  sl_web_asset_state: function (path) {
    return Module.slAssetState ? Module.slAssetState(UTF8ToString(path)) : 0;
  },

  sl_web_quit: function () {
    if (Module.slQuit) Module.slQuit();
  },

  sl_web_vibrate: function (ms) {
    if (navigator.vibrate) navigator.vibrate(ms);
  },

  sl_web_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener');
  },

  // Levels ahead are fetched a few seconds later, behind what the level itself needs.
  sl_web_keep: function (file) {
    const path = 'assets/' + UTF8ToString(file);
    setTimeout(function () { if (Module.slKeep) Module.slKeep([path]); }, 3000);
  },

  sl_web_holds_save: function () {
    return window.slSaveLock && !window.slSaveLock.held ? 0 : 1;
  },

  sl_web_tell_other_tab: function (text) {
    if (window.slSaveLock && window.slSaveLock.tell) window.slSaveLock.tell(UTF8ToString(text));
  },

  sl_web_language: function (buf, size) {
    const lang = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    return stringToUTF8(lang, buf, size);
  },

  sl_web_since_first_paint: function () {
    return Module.slSinceFirstPaint ? Module.slSinceFirstPaint() : 0;
  },

  sl_web_canvas_size__deps: ['$SLW'],
  sl_web_canvas_size: function (w, h) {
    HEAP32[w >> 2] = Module.canvas.width;
    HEAP32[h >> 2] = Module.canvas.height;
  },

  sl_web_pixel_ratio: function () {
    return window.devicePixelRatio || 1;
  },

  sl_web_take_dirty__deps: ['$SLW'],
  // A resized canvas has lost its pixels.
  sl_web_take_dirty__postset: 'Module.slCanvasResized = function () { SLW.setDirty(); };',
  sl_web_run__deps: ['$SLW'],
  sl_web_run: function () {
    SLW.raf = requestAnimationFrame(SLW.turn);
  },

  sl_web_wake__deps: ['$SLW'],
  sl_web_wake: function () {
    SLW.wake();
  },

  sl_web_take_dirty: function () {
    const d = SLW.dirty;
    SLW.dirty = 0;
    return d;
  },

  sl_web_image__deps: ['$SLW'],
  sl_web_image: function (id, file) {
    let img = SLW.images[id];
    if (img) return img.state;
    const name = UTF8ToString(file);
    img = SLW.images[id] = { state: 1, bmp: null };
    SLW.track(name, 1);
    SLW.imagesLoading++;
    fetch(SLW.url(name)).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.blob();
    }).then(function (b) {
      return createImageBitmap(b);
    }).then(function (bmp) {
      if (SLW.images[id] !== img) { bmp.close(); return; }
      img.bmp = bmp;
      img.state = 2;
      SLW.track(name, 2);
      SLW.setDirty();
    }).catch(function (e) {
      img.state = 3;
      SLW.track(name, 3);
      SLW.setDirty();
      console.warn('second-look: cannot load image ' + name + '; drawing a placeholder', e);
    }).finally(function () {
      if (--SLW.imagesLoading === 0) setTimeout(SLW.pumpSounds, SLW.QUIET_MS);
    });
    return 1;
  },

  sl_web_image_drop__deps: ['$SLW'],
  sl_web_image_drop: function (id) {
    const img = SLW.images[id];
    if (img && img.bmp) img.bmp.close();
    SLW.images[id] = undefined;
  },

  sl_web_text_width__deps: ['$SLW'],
  sl_web_text_width: function (text, px) {
    SLW.font();
    const ctx = SLW.context();
    ctx.font = px + 'px slgame, sans-serif';
    return ctx.measureText(UTF8ToString(text)).width;
  },

  // The layout of the commands is in src/backends/web/frame.hpp.
  sl_web_draw__deps: ['$SLW'],
  // For tests: how many frames the page has drawn.
  sl_web_draw__postset: 'Module.slFramesDrawn = function () { return SLW.drawn; };',
  sl_web_draw: function (cmds, n, texts) {
    SLW.drawn++;
    SLW.font();
    const ctx = SLW.context();
    const c = HEAPF64.subarray(cmds >> 3, (cmds >> 3) + n);
    ctx.save();
    let i = 0;
    while (i < n) {
      switch (c[i]) {
        case 1: // clip
          ctx.restore();
          ctx.save();
          ctx.beginPath();
          ctx.rect(c[i + 1], c[i + 2], c[i + 3], c[i + 4]);
          ctx.clip();
          i += 5;
          break;
        case 2: // fill
          ctx.globalAlpha = c[i + 6];
          ctx.fillStyle = SLW.colour(c[i + 5]);
          ctx.fillRect(c[i + 1], c[i + 2], c[i + 3], c[i + 4]);
          i += 7;
          break;
        case 3: { // image
          const img = SLW.images[c[i + 1]];
          if (img && img.bmp) {
            ctx.globalAlpha = c[i + 7];
            ctx.drawImage(SLW.tinted(img, c[i + 6]), c[i + 2], c[i + 3], c[i + 4], c[i + 5]);
          }
          i += 8;
          break;
        }
        case 4: { // text
          const s = UTF8ToString(HEAPU32[(texts >> 2) + c[i + 1]]);
          const px = c[i + 4];
          ctx.font = px + 'px slgame, sans-serif';
          if (!SLW.textReady(ctx.font, s)) { i += 9; break; }
          ctx.globalAlpha = c[i + 6];
          ctx.fillStyle = SLW.colour(c[i + 5]);
          ctx.textAlign = 'left';
          ctx.textBaseline = 'alphabetic';
          // Lines broken at '\n' stand left-aligned in a block placed by the alignment.
          const lines = s.split('\n');
          let w = 0;
          for (const l of lines) w = Math.max(w, ctx.measureText(l).width);
          const align = c[i + 7];
          const x = c[i + 2] - (align === 1 ? w / 2 : align === 2 ? w : 0);
          const step = Math.round(px * SLW.line);
          const stroke = c[i + 8];
          if (stroke > 0) {
            ctx.lineWidth = 2 * stroke;
            ctx.lineJoin = 'round';
            ctx.strokeStyle = ctx.fillStyle;
          }
          lines.forEach(function (l, k) {
            const y = c[i + 3] + px * SLW.ascent + k * step;
            if (stroke > 0) ctx.strokeText(l, x, y);
            ctx.fillText(l, x, y);
          });
          i += 9;
          break;
        }
        case 5: { // rounded rectangle
          const x = c[i + 1], y = c[i + 2], w = c[i + 3], h = c[i + 4], r = c[i + 5];
          ctx.globalAlpha = c[i + 7];
          ctx.fillStyle = SLW.colour(c[i + 6]);
          ctx.beginPath();
          ctx.moveTo(x + r, y);
          ctx.arcTo(x + w, y, x + w, y + h, r);
          ctx.arcTo(x + w, y + h, x, y + h, r);
          ctx.arcTo(x, y + h, x, y, r);
          ctx.arcTo(x, y, x + w, y, r);
          ctx.closePath();
          ctx.fill();
          i += 8;
          break;
        }
        case 6: { // the surround art: a part of an image, mirrored as asked
          const img = SLW.images[c[i + 1]];
          if (img && img.bmp) {
            const b = img.bmp, x = c[i + 2], y = c[i + 3], w = c[i + 4], h = c[i + 5];
            const fx = c[i + 10] === 1, fy = c[i + 11] === 1;
            ctx.globalAlpha = 1;
            ctx.setTransform(fx ? -1 : 1, 0, 0, fy ? -1 : 1, fx ? 2 * x + w : 0, fy ? 2 * y + h : 0);
            ctx.drawImage(b, c[i + 6] * b.width, c[i + 7] * b.height, (c[i + 8] - c[i + 6]) * b.width,
              (c[i + 9] - c[i + 7]) * b.height, x, y, w, h);
            ctx.setTransform(1, 0, 0, 1, 0, 0);
          }
          i += 12;
          break;
        }
        default:
          i = n; // an unknown command: the rest of the list cannot be read
      }
    }
    ctx.restore();
  },

  // --- sounds: names are plain words (checked by the backend), files assets/sounds/NAME.ogg.
  sl_web_audio_play__deps: ['$SLW'],
  sl_web_audio_play: function (name, loop) {
    const s = SLW.sound(UTF8ToString(name));
    s.loop = !!loop;
    s.want = true;
    s.asked = performance.now();
    if (!SLW.audio) return; // before the first tap: a loop starts then
    if (s.state === 2) SLW.start(s);
    else SLW.loadSound(UTF8ToString(name), s);
  },

  sl_web_audio_stop__deps: ['$SLW'],
  sl_web_audio_stop: function (name) {
    const s = SLW.sounds[UTF8ToString(name)];
    if (!s) return;
    s.want = false;
    if (s.source) {
      const src = s.source;
      s.source = null;
      try { src.stop(); } catch (e) { /* not started */ }
    }
  },

  sl_web_audio_playing__deps: ['$SLW'],
  sl_web_audio_playing: function (name) {
    const s = SLW.sounds[UTF8ToString(name)];
    return s && s.want ? 1 : 0;
  },

  sl_web_audio_gain__deps: ['$SLW'],
  sl_web_audio_gain: function (name, value) {
    const s = SLW.sound(UTF8ToString(name));
    s.value = value;
    if (s.node) s.node.gain.value = value / 100;
  },

  sl_web_audio_volume__deps: ['$SLW'],
  sl_web_audio_volume: function (value) {
    SLW.volume = value;
    if (SLW.master) SLW.master.gain.value = value / 100;
  },

  // Called by the page at every tap: the audio context is made (or resumed) inside a gesture,
  // and loops asked for before it existed start.
  sl_web_audio_unlock__deps: ['$SLW'],
  sl_web_audio_unlock__postset: 'Module.slAudioUnlock = _sl_web_audio_unlock;' +
    'Module.slAudioState = function () { return SLW.audio ? SLW.audio.state : "none"; };',
  sl_web_audio_unlock: function () {
    if (!SLW.audio) {
      const AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try { SLW.audio = new AC(); } catch (e) { return; }
      SLW.master = SLW.audio.createGain();
      SLW.master.gain.value = SLW.volume / 100;
      SLW.master.connect(SLW.audio.destination);
      for (const name in SLW.sounds) {
        const s = SLW.sounds[name];
        if (s.want && s.loop) SLW.loadSound(name, s);
      }
    }
    if (SLW.audio.state !== 'running') SLW.audio.resume().catch(function () {});
  },
});
