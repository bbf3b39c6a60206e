#!/usr/bin/env bash
# Sets everything up, builds the game and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]] && ./build/release/second-look --help >/dev/null 2>&1 \
   && grep -q secondlook_sdl build/release/build.ninja 2>/dev/null; then
  exec ./build/release/second-look "$@"
fi
echo "No window available: running the headless demo (splash, then main menu)." >&2
exec ./build/release/second-look --headless --script tests/scripts/demo.txt "$@"
