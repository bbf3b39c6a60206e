/* The page's side of the web build, as the game's SDL backend sees it. The functions in the
 * first group are defined in web/library.js (linked by cmake/web.cmake); the two in the second
 * group are the backend's own, exported with EMSCRIPTEN_KEEPALIVE. docs/web.md has the details.
 * Only for __EMSCRIPTEN__ builds; link the sl_web target to get this header's folder. */
#ifndef SL_WEB_H
#define SL_WEB_H

#ifdef __cplusplus
extern "C" {
#endif

/* What sl_web_asset_state() reports for a path such as "/assets/photos/level07.jpg". */
enum {
    SL_WEB_ASSET_MISSING = 0, /* not in the file system: call sl_web_fetch_asset() */
    SL_WEB_ASSET_LOADING = 1, /* being fetched */
    SL_WEB_ASSET_READY = 2,   /* the whole file is in place (preloaded files are always ready) */
    SL_WEB_ASSET_FAILED = 3   /* the fetch failed (offline, not cached); fetching again retries */
};

void sl_web_first_frame(void);             /* after the first SDL_RenderPresent: hide the loader */
void sl_web_sync_save(void);               /* after each save file is renamed into place */
void sl_web_fetch_asset(const char* path); /* returns at once; poll sl_web_asset_state() */
int sl_web_asset_state(const char* path);
void sl_web_quit(void); /* the player confirmed quitting: leave the page */
void sl_web_vibrate(int ms);

/* Provided by the backend. */
void sl_web_back(void);        /* queue the back key for the next frame; called from JS */
const char* sl_web_dump(void); /* the headless dump as UTF-8 JSON, valid until the next call */

#ifdef __cplusplus
}
#endif

#endif
