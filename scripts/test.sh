#!/usr/bin/env bash
# Sets everything up, builds with sanitizers and warnings as errors, and runs every test; ends
# with one line that says what ran and passed (or where it stopped).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --web --package
log=$(mktemp)
passed=()
step=""
finish() {
  local status=$?
  rm -f "$log"
  local done_list="" item
  for item in "${passed[@]}"; do done_list+="${done_list:+; }$item"; done
  done_list=${done_list:-nothing}
  if ((status == 0)); then
    echo "test.sh: all passed: $done_list"
  else
    echo "test.sh: FAILED at: $step (passed before it: $done_list)"
  fi
}
trap finish EXIT

step="formatting"
echo "== formatting"
scripts/check-format.sh
passed+=("formatting")

step="ci build"
echo "== build (ci preset: ASan, UBSan, -Werror)"
cmake --preset ci >/dev/null
cmake --build --preset ci

step="tests (ci)"
echo "== tests"
# What the system's D-Bus library keeps to the end is not a leak of ours (see the file).
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
ctest --preset ci | tee "$log"
passed+=("$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log") tests (unit, scenario, reliability, SDL, with sanitizers)")

step="clang-tidy"
echo "== clang-tidy (every file the ci build compiles, in parallel)"
scripts/tidy.sh
passed+=("clang-tidy clean")

step="fuzzing"
echo "== fuzzing (short; scripts/fuzz.sh 600 for the long run)"
SL_FUZZ_SEED=${SL_FUZZ_SEED:-1} scripts/fuzz.sh "${SL_FUZZ_SECONDS:-15}" | tee "$log"
passed+=("fuzzing ($(grep -c '^== fuzz_' "$log") targets, ${SL_FUZZ_SECONDS:-15} s each)")

step="Debian package"
echo "== Debian package: build, install, play from PATH, remove; lintian, desktop-file-validate, appstreamcli"
scripts/package-test.sh
passed+=("Debian package (installed, played, removed, 3 validators clean)")

step="web build and browser tests"
echo "== web build and browser tests (phone-sized headless Chromium)"
cmake --preset web >/dev/null
cmake --build --preset web
(cd tests/web && npm ci --no-audit --no-fund && npm test) | tee "$log"
passed+=("web build and $(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log") browser tests")
step=""
