// C functions that the SDL backend calls on the web build; each hands over to web/shell.js,
// where the page-side logic lives. Linked with --js-library by cmake/web.cmake.
// The contract (names, arguments, return values) is in docs/web.md.
mergeInto(LibraryManager.library, {
  // The first frame has been presented: the loading indicator goes.
  sl_web_first_frame: function () {
    if (Module.slFirstFrame) Module.slFirstFrame();
  },

  // A save file was closed (written atomically): copy /save to IndexedDB.
  sl_web_sync_save: function () {
    if (Module.slSyncSave) Module.slSyncSave();
  },

  // Starts fetching an on-demand asset (absolute path such as "/assets/photos/level01.jpg")
  // into the in-memory file system. Returns at once; poll sl_web_asset_state.
  sl_web_fetch_asset: function (path) {
    if (Module.slFetchAsset) Module.slFetchAsset(UTF8ToString(path));
  },

  // 0 = not there, 1 = being fetched, 2 = ready to open, 3 = fetch failed (fetch again to retry).
  sl_web_asset_state: function (path) {
    return Module.slAssetState ? Module.slAssetState(UTF8ToString(path)) : 0;
  },

  // The game asked to quit: leave the page as the back button would.
  sl_web_quit: function () {
    if (Module.slQuit) Module.slQuit();
  },

  // Vibration, in milliseconds; ignored where the browser has none.
  sl_web_vibrate: function (ms) {
    if (Module.slVibrate) Module.slVibrate(ms);
  },
});
