#!/usr/bin/env bash
# Sets everything up, builds with sanitizers and warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --web
echo "== formatting"
scripts/check-format.sh
echo "== build (ci preset: ASan, UBSan, -Werror)"
cmake --preset ci >/dev/null
cmake --build --preset ci
echo "== tests"
ctest --preset ci
echo "== fuzzing (short; scripts/fuzz.sh 600 for the long run)"
SL_FUZZ_SEED=${SL_FUZZ_SEED:-1} scripts/fuzz.sh "${SL_FUZZ_SECONDS:-15}"
echo "== web build and browser tests (phone-sized headless Chromium)"
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund && npm test)
