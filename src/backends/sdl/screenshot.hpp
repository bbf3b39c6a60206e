// Screenshots without a window: the window's renderer on SDL's software path, into a surface
// 480 pixels wide (640 high, or the display's shape where that is taller), written as PNG.
#pragma once

#include <string>

struct SDL_Surface;

namespace sl {

class Game;

// Starts SDL for drawing without a window (the dummy video driver and the software renderer
// unless the environment names others) and the image and font libraries. Safe to call again.
bool init_offscreen(std::string& error);

// Draws what the screen shows now (dialogs included) into a new surface the caller frees: 480 x
// 640, or 480 wide in the display's shape where that is taller, so that a display with room below
// the game shows the banner there as the window does; nullptr with `error` set on failure.
SDL_Surface* render_offscreen(Game& g, std::string& error);

bool write_screenshot(Game& g, const std::string& file, std::string& error);

}  // namespace sl
