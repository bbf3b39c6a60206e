// The site layout the build produces (web/site.cmake) and the files it ships as they are.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');
const { REPO } = require('./helpers');
const { GAME, makeStubSite, cmakeMissing } = require('./stub-site');

function swLists(src) {
  const list = (name) => {
    const m = new RegExp(`const ${name} = \\[([^\\]]*)\\]`).exec(src);
    assert.ok(m, `sw.js has no ${name} list`);
    return [...m[1].matchAll(/'([^']*)'/g)].map((x) => x[1]);
  };
  const v = /const VERSION = '([^']*)'/.exec(src);
  return { version: v && v[1], core: list('CORE'), lazy: list('LAZY') };
}

test('site layout', { skip: cmakeMissing() || false }, async (t) => {
  const site = makeStubSite();
  const read = (f) => fs.readFileSync(path.join(site, f), 'utf8');

  await t.test('the page loads the game script by its name', () => {
    const html = read('index.html');
    assert.match(html, new RegExp(`data-game="${GAME}\\.js"`));
    assert.doesNotMatch(html, /@SL_/);
    assert.match(html, /<style>[^]*#canvas/, 'the style sheet is in the page');
    for (const f of ['shell.js', 'manifest.webmanifest', 'icons/icon-192.png']) {
      assert.ok(fs.existsSync(path.join(site, f)), f);
    }
  });

  await t.test('on-demand assets are copied, preloaded ones are not', () => {
    assert.equal(read('assets/photos/level01.jpg'), 'photo one');
    assert.ok(!fs.existsSync(path.join(site, 'assets', 'ui')));
  });

  await t.test('the service worker lists every file it needs', () => {
    const src = read('sw.js');
    assert.doesNotMatch(src, /@SL_WEB_/);
    new vm.Script(src); // still valid JavaScript after the lists went in
    const { version, core, lazy } = swLists(src);
    assert.match(version, /^[0-9a-f]{16}$/);
    for (const f of ['./', 'index.html', 'shell.js', `${GAME}.js`, `${GAME}.wasm`, `${GAME}.data`]) {
      assert.ok(core.includes(f), `CORE lacks ${f}`);
    }
    assert.deepEqual(lazy, ['assets/photos/level01.jpg', 'assets/photos/level02.jpg']);
    for (const f of [...core, ...lazy]) {
      if (f !== './') assert.ok(fs.existsSync(path.join(site, f)), `listed but missing: ${f}`);
    }
  });

  await t.test('on-demand items may be file patterns', () => {
    const other = makeStubSite('one', undefined, 'photos/level02.jpg;ui/*_zh*.png');
    // The page draws at most the 2x art: the 3x variants stay out of the site.
    assert.deepEqual(swLists(fs.readFileSync(path.join(other, 'sw.js'), 'utf8')).lazy,
      ['assets/photos/level02.jpg', 'assets/ui/play_zh.png', 'assets/ui/play_zh@2x.png']);
    assert.ok(!fs.existsSync(path.join(other, 'assets', 'ui', 'play_zh@3x.png')));
    assert.ok(!fs.existsSync(path.join(other, 'assets', 'ui', 'button.png')));
    makeStubSite('one', other, 'photos');
    assert.ok(!fs.existsSync(path.join(other, 'assets', 'ui', 'play_zh.png')), 'a dropped item goes');
    assert.ok(fs.existsSync(path.join(other, 'assets', 'photos', 'level01.jpg')));
  });

  await t.test('the version follows the content', () => {
    const v1 = swLists(read('sw.js')).version;
    makeStubSite('one', site);
    assert.equal(swLists(read('sw.js')).version, v1, 'same files, same version');
    makeStubSite('two', site);
    assert.notEqual(swLists(read('sw.js')).version, v1, 'a changed file must change the version');
  });
});

test('manifest and icons', () => {
  const m = JSON.parse(fs.readFileSync(path.join(REPO, 'web', 'manifest.webmanifest'), 'utf8'));
  assert.equal(m.display, 'standalone');
  assert.equal(m.orientation, 'portrait');
  assert.ok(m.icons.some((i) => i.sizes === '512x512' && i.purpose === 'maskable'));
  for (const icon of m.icons) {
    const png = fs.readFileSync(path.join(REPO, 'web', icon.src));
    assert.equal(png.toString('latin1', 1, 4), 'PNG', icon.src);
    const size = `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`;
    assert.equal(size, icon.sizes, icon.src);
  }
});
