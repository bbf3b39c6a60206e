#!/usr/bin/env bash
# Sets everything up, builds with sanitizers and warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
echo "== formatting"
scripts/check-format.sh
echo "== build (ci preset: ASan, UBSan, -Werror)"
cmake --preset ci >/dev/null
cmake --build --preset ci
echo "== tests"
ctest --preset ci
echo "== fuzzing (short; scripts/fuzz.sh 600 for the long run)"
scripts/fuzz.sh "${SL_FUZZ_SECONDS:-15}"
