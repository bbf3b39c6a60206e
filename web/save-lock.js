// One tab holds the saved progress. Two tabs of the game on one site share one IndexedDB copy of
// the save folder, and each would write its own game over the other's. The first tab takes a
// Web Lock named 'second-look-save' and keeps it while it is open; a tab that finds it taken
// says so, plays from memory and never writes the saved progress.
//
// Any page shell can use it: include this file before the shell, then
//   - wait for window.slSaveLock.ready (a Promise of true when this tab holds the save) before
//     the game starts, and
//   - write the save folder to IndexedDB only while window.slSaveLock.held is true.
// The game says so itself as it starts, in the player's language, through
// window.slSaveLock.tell(text) (the words are in the game's texts table).
// Where the browser has no Web Locks API (before 2022) every tab holds the save, as before.
'use strict';

(function () {
  const NAME = 'second-look-save';
  const lock = { held: false, ready: null, tell: null };

  // The notice over the top of the page, for 10 s.
  lock.tell = function (text) {
    const show = () => {
      const note = document.createElement('div');
      note.id = 'save-lock-notice';
      note.setAttribute('role', 'status');
      note.textContent = text;
      note.style.cssText = 'position:fixed;left:0;right:0;top:0;z-index:10;padding:8px 12px;' +
        'background:#1d2430;color:#fff;font:14px/1.4 sans-serif;text-align:center';
      document.body.appendChild(note);
      setTimeout(() => note.remove(), 10000);
    };
    if (document.body) show();
    else document.addEventListener('DOMContentLoaded', show);
    console.warn('second-look: ' + text);
  };

  if (!(navigator.locks && navigator.locks.request)) {
    lock.held = true;
    lock.ready = Promise.resolve(true);
  } else {
    lock.ready = new Promise((resolve) => {
      navigator.locks.request(NAME, { ifAvailable: true }, (granted) => {
        lock.held = !!granted;
        resolve(lock.held);
        if (!granted) return undefined;
        // Held until the tab closes: the promise never settles.
        return new Promise(() => {});
      }).catch(() => {
        // The lock could not be asked for (a sandboxed frame): play on as the only tab.
        lock.held = true;
        resolve(true);
      });
    });
  }
  window.slSaveLock = lock;
})();
