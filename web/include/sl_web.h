/* The page's side of the web build, as the game's web backend (src/backends/web) sees it. The
 * functions in the first groups are defined in web/library.js (linked by cmake/web.cmake); the
 * ones in the last group are the backend's own, exported with EMSCRIPTEN_KEEPALIVE.
 * docs/web.md has the details. Only for __EMSCRIPTEN__ builds; link the sl_web target to get
 * this header's folder. */
#ifndef SL_WEB_H
#define SL_WEB_H

#ifdef __cplusplus
extern "C" {
#endif

/* What sl_web_asset_state() reports for a path such as "/assets/photos/level07.jpg". */
enum {
    SL_WEB_ASSET_MISSING = 0, /* not asked for yet: call sl_web_fetch_asset() */
    SL_WEB_ASSET_LOADING = 1, /* being fetched */
    SL_WEB_ASSET_READY = 2,   /* the whole file is in place */
    SL_WEB_ASSET_FAILED = 3   /* the fetch failed (offline, not cached); fetching again retries */
};

/* The page. */
void sl_web_first_frame(void);             /* after the first frame is drawn: hide the loader */
void sl_web_sync_save(void);               /* after each save file is renamed into place */
void sl_web_fetch_asset(const char* path); /* returns at once; poll sl_web_asset_state() */
int sl_web_asset_state(const char* path);
void sl_web_quit(void); /* the player confirmed quitting: leave the page */
void sl_web_vibrate(int ms);
void sl_web_open_url(const char* url);
/* Asks the service worker to keep a file under assets/ ("photos/level04.jpg") for offline play. */
void sl_web_keep(const char* file);
/* 1 when this tab holds the saved progress (web/save-lock.js), else 0. */
int sl_web_holds_save(void);
/* Shows the page's notice that another tab holds the saved progress, in the player's words. */
void sl_web_tell_other_tab(const char* text);
/* The browser's preferred language ("en-GB"), copied into buf; its length. */
int sl_web_language(char* buf, int size);
/* Milliseconds between the page's first paint (the splash) and now. */
double sl_web_since_first_paint(void);

/* Drawing on the page's canvas (2-D context). */
void sl_web_canvas_size(int* w, int* h); /* the canvas's pixels (CSS size times density) */
double sl_web_pixel_ratio(void);         /* the density: canvas pixels per CSS pixel */
/* An image by its file under assets/ ("ui/spr_menu_bg.png", or a density variant such as
 * "ui/spr_menu_bg@2x.png"): the page decodes it the first time id is asked for. Returns
 * SL_WEB_ASSET_LOADING, _READY or _FAILED. */
int sl_web_image(int id, const char* file);
void sl_web_image_drop(int id); /* not drawn for a while: let its pixels go */
/* One frame's commands (see src/backends/web/frame.hpp for the layout) and its texts. */
void sl_web_draw(const double* cmds, int n, const char* const* texts);
/* Something the last frame drew has changed (an image or the font arrived, the canvas was
 * resized): the next frame must be drawn even if its commands are the same. Clears the flag. */
int sl_web_take_dirty(void);
double sl_web_text_width(const char* text, double px); /* in pixels at size px */
/* The frame loop: the page calls sl_web_frame() at each display frame while it returns
 * SL_WEB_FRAME_DISPLAY, every 100 ms while it returns SL_WEB_FRAME_REST (a still picture:
 * the game's frames run in small batches, nothing is drawn), and never again after
 * SL_WEB_FRAME_STOP. Input or a change on the page (sl_web_wake) ends a rest at once. */
enum { SL_WEB_FRAME_STOP = 0, SL_WEB_FRAME_DISPLAY = 1, SL_WEB_FRAME_REST = 2 };
void sl_web_run(void);  /* starts calling sl_web_frame() */
void sl_web_wake(void); /* the next frame comes at the next display frame */

/* Sounds through Web Audio; the context is made at the first tap. */
void sl_web_audio_play(const char* name, int loop);
void sl_web_audio_stop(const char* name);
int sl_web_audio_playing(const char* name);
void sl_web_audio_gain(const char* name, int value);
void sl_web_audio_volume(int value);

/* Provided by the backend. */
int sl_web_frame(void);        /* one turn of the frame loop; what the page does next */
void sl_web_back(void);        /* queue the back key for the next frame; called from JS */
const char* sl_web_fit(void);  /* "[x, y, scale]": the game's screen on the canvas, in its pixels */
const char* sl_web_dump(void); /* the headless dump as UTF-8 JSON, valid until the next call */
/* The pointer (what: 0 down, 1 move, 2 up) at a point in canvas pixels, and keys (0 back,
 * 1 enter); queued and served at the start of the next frame. */
void sl_web_pointer(int what, double x, double y);
void sl_web_key(int key);

#ifdef __cplusplus
}
#endif

#endif
