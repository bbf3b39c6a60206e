#!/usr/bin/env bash
# Sets everything up, builds the game (the game only, not the tests) and starts it in a window.
# Without a display it plays a short demo headless and says what happened. Extra arguments go
# to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target second-look
game=build/release/second-look
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && grep -q secondlook_sdl build/release/build.ninja 2>/dev/null; then
  exec "$game" "$@"
fi
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  why="There is no display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so no window can open."
else
  why="This build has no window backend (SDL2 was not found), so no window can open."
fi
cat <<TEXT

$why
Instead the game plays its first few seconds without a window, as a new player would: the splash,
the main menu, Play, one difference found and one miss on level 1. It uses a temporary save
folder, so your own progress is not touched.

TEXT
save=$(mktemp -d)
trap 'rm -rf "$save"' EXIT
"$game" --headless --script tests/scripts/demo.txt --save-dir "$save" --seed 1 "$@" | scripts/demo-summary.py
cat <<TEXT

To play it yourself, run scripts/play.sh on a desktop, or install the package (see README.md)
and choose Second Look from the menu.
TEXT
