#!/bin/sh
# Builds assets/fonts/game.otf, a subset of Noto Sans CJK SC, and assets/licenses/OFL-1.1.txt.
#
#   tools/font/build.sh [TEXT_FILE ...]
#
# With TEXT_FILE arguments the Chinese characters of those files (the game's texts, the button
# words among them) are collected into tools/font/chars-zh.txt first; without, the committed list
# is used as it is.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
src=${NOTO_CJK:-/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc}
face=2   # Noto Sans CJK SC inside the collection

if [ $# -gt 0 ]; then
    /usr/bin/python3 "$here/collect_chars.py" "$@" > "$here/chars-zh.txt"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat "$here/chars-zh.txt" > "$work/text.txt"

# ASCII, Latin-1, Latin Extended-A, Cyrillic, general punctuation, arrows and a few math signs
# used in texts, the CJK symbols block and the fullwidth forms.
ranges="U+0020-007E,U+00A0-00FF,U+0100-017F,U+0400-04FF,U+2000-206F,U+20AC,U+2190-2193,U+2212,U+2264-2265,U+3000-303F,U+FF01-FF5E"

SOURCE_DATE_EPOCH=0 pyftsubset "$src" --font-number=$face \
    --unicodes="$ranges" --text-file="$work/text.txt" \
    --layout-features='kern,liga,locl,ccmp,mark,mkmk' \
    --name-IDs='*' --name-languages='*' --notdef-outline \
    --output-file="$root/assets/fonts/game.otf"

# The licence text, as Debian ships it in the package's copyright file.
mkdir -p "$root/assets/licenses"
{
    echo "Noto Sans CJK SC (assets/fonts/game.otf is a subset of it):"
    echo "Copyright 2014-2021 Adobe (http://www.adobe.com/). Noto is a trademark of Google Inc."
    echo
    awk '/^License: SIL-1.1$/ { n++ } n == 2 && /^ / { print }' /usr/share/doc/fonts-noto-cjk/copyright |
        sed -e 's/^ //' -e 's/^\.$//'
} > "$root/assets/licenses/OFL-1.1.txt"

ls -l "$root/assets/fonts/game.otf"
