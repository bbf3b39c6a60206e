#!/usr/bin/env bash
# Makes the README's screenshots (docs/screenshots/) with the headless runner's screenshot
# command, and the tall-phone one from the web build in Chromium when it is there (cmake --build
# --preset web):   tools/golden/screenshots.sh [PRESET]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=${1:-release}
cmake --build --preset "$preset" --target second-look
mkdir -p docs/screenshots
# Level 1's first difference, from the level table.
read -r x y < <(awk -F'\t' '$1 == 1 { print $3, $4 }' assets/levels.tsv)
script=$(mktemp)
trap 'rm -f "$script"' EXIT
# The desktop window's default shape: the game whole, the banner's strip below it.
cat >"$script" <<SCRIPT
display 480 690
wait 160
screenshot docs/screenshots/main_menu.png
tap 240 300
wait 60
tap $x $y
tap 30 150
wait 20
screenshot docs/screenshots/play.png
SCRIPT
"build/$preset/second-look" --headless --script "$script" --seed 1 --lang en
if [[ -d build/web/site ]]; then
  (cd tests/web && { [[ -d node_modules ]] || npm ci; })
  node tools/golden/tall-phone.js docs/screenshots/tall_phone.png
else
  echo "no web build in build/web/site: docs/screenshots/tall_phone.png left as it is"
fi
ls -l docs/screenshots
