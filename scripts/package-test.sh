#!/usr/bin/env bash
# Builds the Debian package and tries it as a player's machine would: installs it into a scratch
# root, starts the installed program from PATH (headless) with a script that plays a find and a
# miss, checks the state it prints and the save it leaves in the XDG data folder, removes the
# package and checks that only the save is left; then lintian, desktop-file-validate and
# appstreamcli validate. Usage: scripts/package-test.sh   (needs scripts/setup.sh --package)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD

echo "-- building the package (preset package)"
cmake --preset package >/dev/null
cmake --build --preset package >/dev/null
version=$(sed -n 's/^project(second_look VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=build/package/second-look_${version}_$(dpkg --print-architecture).deb
[[ -f $deb ]] || { echo "package-test: $deb was not made" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "package-test: $*" >&2; exit 1; }

echo "-- dependencies computed from the program's libraries"
depends=$(dpkg-deb -f "$deb" Depends)
echo "   $depends"
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libc6; do
  [[ $depends == *"$lib "* ]] || fail "Depends lacks $lib"
done
# Every dependency is installed here at a version that satisfies it.
apt-get -s -q install "./$deb" 2>/dev/null | grep -Eq '^0 upgraded, [01] newly installed' \
  || fail "the package's dependencies are not satisfied on this machine"

echo "-- installing into a scratch root"
root=$tmp/root
if [[ $(id -u) -eq 0 ]]; then
  mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
  touch "$root/var/lib/dpkg/status"
  # The scratch root has no libraries of its own: the dependencies were checked above.
  dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >/dev/null 2>"$tmp/dpkg.err" \
    || { cat "$tmp/dpkg.err" >&2; fail "dpkg could not install the package"; }
  removable=1
else
  dpkg-deb -x "$deb" "$root"
  removable=0
fi

desktop=$root/usr/share/applications/org.secondlook.game.desktop
[[ -f $desktop ]] || fail "no menu entry"
icon=$(sed -n 's/^Icon=//p' "$desktop")
for size in 16x16 32x32 48x48 64x64 128x128 256x256 512x512; do
  [[ -f $root/usr/share/icons/hicolor/$size/apps/$icon.png ]] || fail "no $size icon $icon"
done
[[ -f $root/usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "no scalable icon"
[[ -f $root/usr/share/man/man6/second-look.6.gz ]] || fail "no man page"
command=$(sed -n 's/^Exec=//p' "$desktop")
bin=$(find "$root/usr" -path '*/bin/*' -o -path '*/games/*' | grep "/$command\$" | head -n 1)
[[ -x $bin ]] || fail "the menu entry's command $command is not installed"
# The installed program must not know the source tree.
! grep -q -F -a "$src" "$bin" || fail "the installed program names the source tree $src"

echo "-- playing a find and a miss with the installed program, started from PATH"
read -r x y < <(awk -F'\t' '$1 == 1 { print $3, $4 }' "$root/usr/share/second-look/levels.tsv")
cat >"$tmp/find-and-miss.txt" <<SCRIPT
# Splash, main menu, play: level 1. Its first difference, then a miss on the upper photo.
wait 160
tap 240 300
wait 60
tap $x $y
tap 30 150
wait 200
dump
SCRIPT
mkdir -p "$tmp/home" "$tmp/elsewhere"
# The player's environment: a home, the installed program's folder on PATH, no display.
player=(env -i HOME="$tmp/home" PATH="$(dirname "$bin"):/usr/bin:/bin"
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software)
(cd "$tmp/elsewhere" && "${player[@]}" "$command" --headless --script "$tmp/find-and-miss.txt" \
  --save-dir "$tmp/played" --seed 1 --lang en) >"$tmp/dump.json" 2>"$tmp/run.err" \
  || { cat "$tmp/run.err" >&2; fail "the installed program failed"; }
python3 - "$tmp/dump.json" <<'PY' || fail "the dump is not what a find and a miss leave"
import json, sys
lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 1, "one dump line expected, got %d" % len(lines)
d = json.loads(lines[0])
checks = [
    ("screen", d["room"], "room_level"),
    ("level", d["vars"]["level"], 1),
    ("found markers (both copies)", d["counts"].get("found_mark", 0), 2),
    ("upper spot of difference 1 left", d["counts"].get("true1", 0), 0),
    ("finds counted", d["vars"]["ok"], 1),
    ("misses counted", d["vars"]["no"], 1),
    ("lives", d["vars"]["lives"], 2),
    ("score: a find (+100) and a miss (-27)", d["vars"]["score"], 73),
    ("saves written", any(e["what"] == "save" for e in d["log"]), True),
]
bad = [(what, got, want) for what, got, want in checks if got != want]
for what, got, want in bad:
    print("  %s: %r, expected %r" % (what, got, want), file=sys.stderr)
sys.exit(1 if bad else 0)
PY

echo "-- the window mode keeps the player's progress in the XDG data folder"
# That save, put where a player's is, is what the installed program (window mode, started as
# the menu entry starts it) reads, also when XDG_DATA_HOME is relative (ignored); with an
# absolute XDG_DATA_HOME, an empty folder there is used instead.
saves=$tmp/home/.local/share/second-look
mkdir -p "$saves"
cp "$tmp/played/save.ini" "$saves/save.ini"
score_after() {  # score_after ENV... : the score the window mode shows after 200 frames
  (cd "$tmp/elsewhere" && "${player[@]}" "$@" "$command" --quit-after-frames 200 \
    --dump-on-exit "$tmp/exit.json") >/dev/null 2>"$tmp/run.err" \
    || { cat "$tmp/run.err" >&2; fail "the installed program's window mode failed"; }
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["vars"]["score"])' "$tmp/exit.json"
}
[[ $(score_after) == 73 ]] || fail "the window mode did not read the save in $saves"
[[ $(score_after XDG_DATA_HOME=relative/path) == 73 ]] || fail "a relative XDG_DATA_HOME was not ignored"
[[ $(score_after XDG_DATA_HOME="$tmp/xdg") == 0 && -d $tmp/xdg/second-look ]] \
  || fail "the window mode did not use \$XDG_DATA_HOME/second-look"
[[ -s $saves/save.ini ]] || fail "the save in $saves is gone"
leftovers=$(find "$tmp/home" -type f ! -path "$saves/*")
[[ -z $leftovers ]] || fail "files written outside the save folder: $leftovers"

echo "-- validators"
lintian --fail-on error,warning "$deb" >"$tmp/lintian.out" 2>&1 \
  || { grep -v '^running with root privileges' "$tmp/lintian.out" >&2; fail "lintian reports errors or warnings"; }
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.secondlook.game.metainfo.xml" >"$tmp/as.out" 2>&1 \
  || { cat "$tmp/as.out" >&2; fail "appstreamcli validate"; }

if ((removable)); then
  echo "-- removing the package"
  dpkg --root="$root" --force-depends --force-script-chrootless --purge second-look >/dev/null 2>&1 \
    || fail "dpkg could not remove the package"
  left=$(find "$root" -mindepth 1 ! -path "$root/var" ! -path "$root/var/lib" ! -path "$root/var/lib/dpkg*")
  [[ -z $left ]] || fail "removal left files behind: $left"
  [[ -s $saves/save.ini ]] || fail "removal took the player's save"
fi
echo "package-test: passed ($deb: installs, plays a find and a miss from PATH, keeps progress in the XDG data folder$( ((removable)) && echo ', removes cleanly'); lintian, desktop-file-validate, appstreamcli clean)"
