#!/usr/bin/env bash
# clang-tidy on every C++ file the ci build compiles (src, tests, fuzz, bench), in parallel, with
# the checks of .clang-tidy (each disabled one says why). Fails on any warning.
# Usage: scripts/tidy.sh [FILE-REGEX]   (SL_TIDY_JOBS sets the parallel runs; default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/ci
[[ -f $db/compile_commands.json ]] || cmake --preset ci >/dev/null
filter=${1:-"$(pwd)/(src|tests|fuzz|bench)/"}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if run-clang-tidy -p "$db" -j "${SL_TIDY_JOBS:-$(nproc)}" -quiet "$filter" >"$log" 2>&1; then
  echo "tidy: clean"
else
  grep -E '(warning|error):' "$log" | sort -u >&2 || cat "$log" >&2
  echo "tidy: $(grep -cE '(warning|error):' "$log" || true) findings" >&2
  exit 1
fi
