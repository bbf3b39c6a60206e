#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test. Idempotent: installs only
# what is missing. Usage: scripts/setup.sh [--web] [--package]
#   --web      adds the browser build's packages
#   --package  adds what the Debian package is made and checked with
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ca-certificates
  clang clang-format clang-tidy libclang-rt-14-dev
  nlohmann-json3-dev libgtest-dev libgmock-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  xvfb xdotool imagemagick python3
  python3-pil fonttools sox
)
for arg in "$@"; do
  case $arg in
    --web)
      packages+=(emscripten chromium python3-pil fonttools python3-brotli)
      command -v npm >/dev/null 2>&1 || packages+=(npm)
      ;;
    --package) packages+=(dpkg-dev lintian desktop-file-utils appstream) ;;
    *) echo "setup: unknown option $arg (--web, --package)" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
