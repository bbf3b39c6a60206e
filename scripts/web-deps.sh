#!/usr/bin/env bash
# Builds the SDL2 stack (SDL2, SDL2_image, SDL2_mixer, FreeType, SDL2_ttf) for WebAssembly from
# Debian's source packages and installs it into a cache prefix. Emscripten's own "ports" download
# their sources at build time, which cannot work offline, so we build from what Debian ships.
#
#   scripts/web-deps.sh            build what is missing, print the prefix
#   WEB_DEPS_DIR=DIR scripts/...   use another cache folder (default: build/web-deps)
#
# Idempotent: every library leaves a stamp file once installed and is skipped after that.
# The system's apt configuration is never changed: the source packages come through a private
# source list under the cache folder.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
CACHE="${WEB_DEPS_DIR:-$ROOT/build/web-deps}"
PFX="$CACHE/prefix"
SRC="$CACHE/src"
BLD="$CACHE/build"
STAMPS="$CACHE/stamps"
JOBS="$(nproc 2>/dev/null || echo 2)"

log() { printf '[web-deps] %s\n' "$*" >&2; }

# --- 1. Debian packages -------------------------------------------------------------------------
need_pkgs=()
for p in emscripten cmake ninja-build dpkg-dev xz-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || need_pkgs+=("$p")
done
if ((${#need_pkgs[@]})); then
    log "installing ${need_pkgs[*]}"
    SUDO=""; [[ $(id -u) -ne 0 ]] && SUDO="sudo"
    # Wait for another apt run (an IDE, a parallel setup script) rather than failing at once.
    lock=(-o DPkg::Lock::Timeout=600)
    $SUDO apt-get "${lock[@]}" install -y --no-install-recommends "${need_pkgs[@]}" >&2 || {
        $SUDO apt-get "${lock[@]}" update >&2 &&
            $SUDO apt-get "${lock[@]}" install -y --no-install-recommends "${need_pkgs[@]}" >&2
    }
fi

# Debian's emscripten needs Debian's acorn, which a Node from elsewhere does not see.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Debian ships a frozen cache; pointing EM_CACHE elsewhere would make emcc try to rebuild it.
unset EM_CACHE

mkdir -p "$PFX" "$SRC" "$BLD" "$STAMPS"
start_all=$(date +%s)

# --- 2. Source packages through a private apt source list ---------------------------------------
fetch_sources() {
    if [[ -f "$STAMPS/sources" ]]; then return; fi
    local apt="$CACHE/apt"
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    local sys=/etc/apt/sources.list.d/debian.sources
    if [[ -f $sys ]]; then
        sed 's/^Types:.*/Types: deb-src/' "$sys" >"$apt/parts/debian-src.sources"
    else
        # One-line style list: turn each "deb " entry into "deb-src ".
        grep -h '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
            sed 's/^deb /deb-src /' >"$apt/parts/debian-src.list"
    fi
    local opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    log "fetching source package lists"
    apt-get "${opts[@]}" update >&2
    log "fetching sources"
    (cd "$SRC" && apt-get "${opts[@]}" source \
        libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype >&2)
    touch "$STAMPS/sources"
}

srcdir() { # the unpacked folder of a source package, by its name's start
    local d
    d=$(find "$SRC" -maxdepth 1 -mindepth 1 -type d -name "$1*" | sort | head -1)
    [[ -n $d ]] || { log "no source folder for $1"; exit 1; }
    printf '%s\n' "$d"
}

common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_INSTALL_PREFIX="$PFX" -DCMAKE_FIND_ROOT_PATH="$PFX" -DCMAKE_PREFIX_PATH="$PFX"
    -DSDL2_DIR="$PFX/lib/cmake/SDL2")

build_one() { # name source-dir cmake-args...
    local name=$1 dir=$2; shift 2
    # The stamp holds the options it was built with: changing them here rebuilds that library.
    local want="$*"
    if [[ -f "$STAMPS/$name" && "$(sed -n 2p "$STAMPS/$name")" == "$want" ]]; then
        log "$name: already built"
        return
    fi
    local t0=$(date +%s)
    log "$name: configure"
    rm -rf "$BLD/$name"
    emcmake cmake -S "$dir" -B "$BLD/$name" "$@" >"$BLD/$name.configure.log" 2>&1 ||
        { tail -40 "$BLD/$name.configure.log" >&2; exit 1; }
    log "$name: build"
    cmake --build "$BLD/$name" -j "$JOBS" >"$BLD/$name.build.log" 2>&1 ||
        { tail -40 "$BLD/$name.build.log" >&2; exit 1; }
    cmake --install "$BLD/$name" >"$BLD/$name.install.log" 2>&1 ||
        { tail -40 "$BLD/$name.install.log" >&2; exit 1; }
    printf '%ss\n%s\n' "$(($(date +%s) - t0))" "$want" >"$STAMPS/$name"
    log "$name: done in $(head -1 "$STAMPS/$name")"
}

fetch_sources

# SDL2 without threads: a threaded wasm build needs SharedArrayBuffer, which needs
# cross-origin isolation headers that ordinary static hosting does not send.
build_one sdl2 "$(srcdir libsdl2-2)" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF -DCMAKE_INSTALL_PREFIX="$PFX"

build_one sdl2-image "$(srcdir libsdl2-image)" "${common[@]}" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF

build_one sdl2-mixer "$(srcdir libsdl2-mixer)" "${common[@]}" \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_CMD=OFF

build_one freetype "$(srcdir freetype)" "${common[@]}" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON

build_one sdl2-ttf "$(srcdir libsdl2-ttf)" "${common[@]}" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFreetype_DIR="$PFX/lib/cmake/freetype"

log "all libraries present ($(($(date +%s) - start_all))s this run)"
printf '%s\n' "$PFX"
