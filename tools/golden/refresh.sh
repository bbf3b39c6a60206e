#!/usr/bin/env bash
# Rewrites the golden images from what the game draws now: tests/sdl/golden/ (the software
# renderer) and, when the web build is there (cmake --build --preset web), tests/web/golden/ (the
# page in Chromium). Run it on purpose after a change of art or drawing, then look at every
# changed image before committing it:   tools/golden/refresh.sh [PRESET]   (default: dev)
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:-dev}
cmake --build --preset "$preset" --target sdl_tests
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
SL_GOLDEN_REFRESH=1 "build/$preset/tests/sdl_tests" --gtest_filter='Golden.*'
if [[ -d build/web/site ]]; then
  (cd tests/web && { [[ -d node_modules ]] || npm ci; } && SL_GOLDEN_REFRESH=1 node --test golden.test.js)
else
  echo "no web build in build/web/site: tests/web/golden/ left as it is"
fi
git status --short tests/sdl/golden tests/web/golden
