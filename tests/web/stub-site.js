// Lays out a web site the way the build does (web/site.cmake), around a stand-in for the game's
// Emscripten output. The stand-in implements just enough of the module's side of the contract
// (calledRun, the exported back hook, FS for on-demand assets) to test the page glue and the
// service worker without a wasm build.
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { REPO } = require('./helpers');

const GAME = 'stub-game';

const STUB_JS = `
// Stand-in for the Emscripten output: a tiny in-memory FS and the exported hooks.
(function () {
  const files = new Map();
  const FS = {
    analyzePath: (p) => ({ exists: files.has(p) }),
    mkdirTree: () => {},
    writeFile: (p, data) => files.set(p, data),
    rename: (a, b) => { files.set(b, files.get(a)); files.delete(a); },
    readFile: (p) => files.get(p),
    filesystems: {},
  };
  Module.FS = FS;
  window.stubBacks = 0;
  Module._sl_web_back = () => { window.stubBacks++; };
  window.stubVersion = '@VERSION@';
  setTimeout(() => {
    Module.calledRun = true;
    if (Module.onRuntimeInitialized) Module.onRuntimeInitialized();
    if (Module.slFirstFrame) Module.slFirstFrame(); // its first picture is up at once
  }, 0);
})();
`;

// Every folder made here goes when the test process ends.
const made = new Set();
process.on('exit', () => {
  for (const d of made) fs.rmSync(d, { recursive: true, force: true });
});

// Writes a site into a new temporary folder and returns its path. `version` changes the
// stand-in's text, as a new build would.
function makeStubSite(version = 'one', dir = fs.mkdtempSync(path.join(os.tmpdir(), 'sl-site-')),
  onDemand = 'photos') {
  const assets = path.join(dir, '..', path.basename(dir) + '-assets');
  made.add(dir).add(assets);
  fs.mkdirSync(path.join(assets, 'photos'), { recursive: true });
  fs.mkdirSync(path.join(assets, 'ui'), { recursive: true });
  fs.writeFileSync(path.join(assets, 'photos', 'level01.jpg'), 'photo one');
  fs.writeFileSync(path.join(assets, 'photos', 'level02.jpg'), 'photo two');
  fs.writeFileSync(path.join(assets, 'ui', 'button.png'), 'preloaded, not copied');
  fs.writeFileSync(path.join(assets, 'ui', 'play_zh.png'), 'one language');
  fs.writeFileSync(path.join(assets, 'ui', 'play_zh@2x.png'), 'one language, twice as dense');
  fs.writeFileSync(path.join(assets, 'ui', 'play_zh@3x.png'), 'one language, three times as dense');
  fs.mkdirSync(dir, { recursive: true });
  fs.writeFileSync(path.join(dir, GAME + '.js'), STUB_JS.replace('@VERSION@', version));
  fs.writeFileSync(path.join(dir, GAME + '.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(dir, GAME + '.data'), 'preloaded ' + version);
  execFileSync('cmake', [
    `-DWEB_DIR=${path.join(REPO, 'web')}`, `-DSITE_DIR=${dir}`, `-DGAME=${GAME}`,
    `-DASSET_DIR=${assets}`, `-DON_DEMAND=${onDemand}`, '-P', path.join(REPO, 'web', 'site.cmake'),
  ], { stdio: 'pipe' });
  return dir;
}

function cmakeMissing() {
  try {
    execFileSync('cmake', ['--version'], { stdio: 'pipe' });
    return null;
  } catch (e) {
    return 'no cmake on PATH';
  }
}

module.exports = { GAME, makeStubSite, cmakeMissing };
