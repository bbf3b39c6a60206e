#!/bin/sh
# Rebuild the level photos, thumbnails and credits from Debian's packages.
#   tools/photos/make.sh                      fetch + unpack the packages, then build all 50 levels
#   tools/photos/make.sh --replan --levels 7  also search photo, crop and edits for level 7
# Needs: apt-get install python3-pil python3-numpy python3-opencv python3-scipy python3-skimage
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
work=${SL_PHOTO_WORK:-$root/build/photo-packages}
# the exact versions the committed photos were made from
packages="gcompris-qt-data=3.1-2 mate-backgrounds=1.26.0-1 plasma-workspace-wallpapers=4:5.27.5-2
lxqt-themes=1.2.0-1 palapeli-data=4:22.12.3-1 python3-sklearn=1.2.1+dfsg-1 python3-skimage=0.19.3-8
lomiri-wallpapers-16.04=20.04.0-2 lomiri-wallpapers-20.04=20.04.0-2 tuxpaint-data=1:0.9.28-sdl2-1
tuxpaint-stamps-default=2022.06.04-1"
mkdir -p "$work/debs" "$work/x"
cd "$work/debs"
for pv in $packages; do
    p=${pv%%=*}
    if [ ! -d "$work/x/$p" ]; then
        ls ${p}_*.deb >/dev/null 2>&1 || apt-get download "$pv"
        mkdir -p "$work/x/$p"
        dpkg-deb -x ${p}_*.deb "$work/x/$p"
    fi
done
cd "$root"
# levels not yet remade: the first generation, replayed from its own plan (a plain build only)
case " $* " in
    *" --levels "* | *" --replan "*) ;;
    *) /usr/bin/python3 tools/photos/first_generation/make_pairs.py --packages "$work/x" ;;
esac
/usr/bin/python3 tools/photos/make_pairs.py --packages "$work/x" "$@"
/usr/bin/python3 tools/photos/review.py
