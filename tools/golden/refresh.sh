#!/usr/bin/env bash
# Rewrites the golden images of tests/sdl/golden/ from what the software renderer draws now.
# Run it on purpose after a change of art or drawing, then look at every changed image before
# committing it:   tools/golden/refresh.sh [PRESET]   (default: dev)
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:-dev}
cmake --build --preset "$preset" --target sdl_tests
export SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
SL_GOLDEN_REFRESH=1 "build/$preset/tests/sdl_tests" --gtest_filter='Golden.*'
git status --short tests/sdl/golden
