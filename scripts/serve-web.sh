#!/usr/bin/env bash
# Builds the web version of the game (when the project has a `web` CMake preset) and serves it
# on this machine only:
#   scripts/serve-web.sh [--no-build] [PORT]      default port 8080, or $PORT
# The site is build/web/site (SL_WEB_SITE=DIR serves another folder). Open the printed address
# in a browser; for a phone, use the browser's device emulation or a port forward, since the
# server listens on 127.0.0.1 only. Like a well-set static host it sends a file's .br or .gz
# twin, with its Content-Encoding, to a browser that accepts it (docs/web.md, "Hosting").
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
SITE="${SL_WEB_SITE:-$ROOT/build/web/site}"
BUILD=1
PORT="${PORT:-8080}"
for a in "$@"; do
    case "$a" in
        --no-build) BUILD=0 ;;
        [0-9]*) PORT="$a" ;;
        -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
        *) echo "serve-web.sh: unknown argument $a" >&2; exit 2 ;;
    esac
done

has_web_preset() {
    [[ -f "$ROOT/CMakePresets.json" ]] &&
        python3 - "$ROOT/CMakePresets.json" <<'PY'
import json, sys
presets = json.load(open(sys.argv[1])).get("configurePresets", [])
sys.exit(0 if any(p.get("name") == "web" for p in presets) else 1)
PY
}

if ((BUILD)); then
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    if has_web_preset; then
        (cd "$ROOT" && emcmake cmake --preset web >/dev/null && cmake --build --preset web)
    elif [[ -f "$ROOT/CMakeLists.txt" ]]; then
        # What the web preset holds (docs/web.md), spelled out.
        emcmake cmake -S "$ROOT" -B "$ROOT/build/web" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
            -DSL_TESTS=OFF -DCMAKE_PROJECT_INCLUDE="$ROOT/cmake/web.cmake" -DSL_WEB_APP=second-look \
            >/dev/null
        cmake --build "$ROOT/build/web"
    fi
fi

if [[ ! -f "$SITE/index.html" ]]; then
    echo "serve-web.sh: no site in $SITE (build the web preset first)" >&2
    exit 1
fi

echo "Second Look: http://127.0.0.1:$PORT/  (serving $SITE; Ctrl-C stops)"
if command -v node >/dev/null; then
    # The tests' server: the right types for .wasm, .data and .webmanifest, validators, and the
    # precompressed twins.
    exec node -e '
        const h = require(process.argv[1]);
        h.startServer(process.argv[2], Number(process.argv[3])).catch((e) => {
            console.error("serve-web.sh: " + e.message); process.exit(1);
        });' "$ROOT/tests/web/helpers.js" "$SITE" "$PORT"
fi
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$SITE"
