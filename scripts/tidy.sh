#!/usr/bin/env bash
# clang-tidy on every C++ file the ci build compiles (src, tests, fuzz, bench), and on the web
# backend (src/backends/web, which only the Emscripten build compiles: checked with the host's
# clang-tidy given Emscripten's own compile flags), in parallel, with the checks of .clang-tidy
# (each disabled one says why). Fails on any warning.
# Usage: scripts/tidy.sh [FILE-REGEX]   (SL_TIDY_JOBS sets the parallel runs; default: all cores)
set -euo pipefail
cd "$(dirname "$0")/.."
db=build/ci
[[ -f $db/compile_commands.json ]] || cmake --preset ci >/dev/null
filter=${1:-"$(pwd)/(src|tests|fuzz|bench)/"}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -p "$db" -j "${SL_TIDY_JOBS:-$(nproc)}" -quiet "$filter" >"$log" 2>&1 || status=1

# The web backend: a compile database of its files with the host's clang and the flags em++
# adds itself (em++ --cflags), from the web preset's own (configured, not built, if need be).
if command -v em++ >/dev/null; then
  export NODE_PATH=/usr/share/nodejs
  [[ -f build/web/compile_commands.json ]] || cmake --preset web >/dev/null
  mkdir -p build/tidy-web
  /usr/bin/python3 - "$(em++ --cflags)" build/web/compile_commands.json build/tidy-web/compile_commands.json <<'PY'
import json, shlex, sys
cflags, src, dst = sys.argv[1], sys.argv[2], sys.argv[3]
out = []
for e in json.load(open(src)):
    if "/src/backends/web/" not in e["file"]:
        continue
    args = shlex.split(e["command"])
    out.append({"directory": e["directory"], "file": e["file"],
                "arguments": ["clang++"] + shlex.split(cflags) + args[1:]})
json.dump(out, open(dst, "w"), indent=1)
PY
  if [[ -z ${1:-} || "$(pwd)/src/backends/web/" =~ $filter ]]; then
    run-clang-tidy -p build/tidy-web -j "${SL_TIDY_JOBS:-$(nproc)}" -quiet "$(pwd)/src/backends/web/" \
      >>"$log" 2>&1 || status=1
  fi
else
  echo "tidy: em++ not found; the web backend is not checked" >&2
fi

if ((status == 0)); then
  echo "tidy: clean"
else
  grep -E '(warning|error):' "$log" | sort -u >&2 || cat "$log" >&2
  echo "tidy: $(grep -cE '(warning|error):' "$log" || true) findings" >&2
  exit 1
fi
