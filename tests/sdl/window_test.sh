#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, reaches the main menu, a real mouse click
# (xdotool) reaches it, and the window shows what the headless screenshot shows for that state.
#   window_test.sh SECOND_LOOK_EXECUTABLE
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick are not installed.
set -euo pipefail
exe=$1
for tool in Xvfb xdotool import compare; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/setup.sh installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A free display number, and a server on it.
for n in $(seq 90 140); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 800x900x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  export DISPLAY=":$n"
  for _ in $(seq 50); do
    xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.1
  done
  xdotool getdisplaygeometry >/dev/null 2>&1 && break
  kill "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[[ -n "$xvfb_pid" ]] || { echo "FAIL: could not start Xvfb"; exit 1; }

# What the headless runner shows once the menu has faded in.
printf 'wait 160\nscreenshot %s\n' "$work/menu.png" >"$work/menu.txt"
"$exe" --headless --script "$work/menu.txt" --seed 1 --lang en

# The window, on the same renderer as the screenshot so that pixels compare.
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# The X11, GL and D-Bus libraries a window loads keep allocations to the end (some from modules
# already unloaded), so leak checks stay with the tests that run without a window.
export ASAN_OPTIONS="detect_leaks=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
"$exe" --scale 1 --seed 1 --lang en --save-dir "$work/save" --dump-on-exit "$work/dump.json" \
  --quit-after-frames 3000 2>"$work/game.log" &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Second Look$' | head -1) ||
  { echo "FAIL: no window appeared"; cat "$work/game.log"; exit 1; }

# Wait for the main menu: the window's content matches the headless screenshot.
matched=""
for _ in $(seq 60); do
  sleep 0.25
  import -window "$wid" "$work/window.png" 2>/dev/null || continue
  diff=$(compare -metric AE -fuzz 10% "$work/window.png" "$work/menu.png" null: 2>&1 || true)
  diff=${diff%% *}
  if [[ "$diff" =~ ^[0-9]+$ ]] && ((diff < 480 * 640 / 200)); then
    matched=$diff
    break
  fi
done
if [[ -z "$matched" ]]; then
  echo "FAIL: the window never showed the main menu (last difference: ${diff:-none} pixels)"
  identify "$work/window.png" "$work/menu.png" || true
  cat "$work/game.log"
  exit 1
fi
echo "window matches the headless screenshot ($matched pixels differ)"

# A real click on the Options button; its action follows 10 frames later.
xdotool mousemove --window "$wid" 240 440 click 1
sleep 1.5
kill -TERM "$game_pid"
wait "$game_pid" || { echo "FAIL: the game did not end cleanly"; cat "$work/game.log"; exit 1; }
game_pid=""
[[ -s "$work/dump.json" ]] || { echo "FAIL: no dump written on exit"; exit 1; }
room=$(sed -n 's/.*"room":"\([^"]*\)".*/\1/p' "$work/dump.json")
[[ "$room" == "room_02_opciones" ]] || { echo "FAIL: after the click the room is '$room'"; exit 1; }
grep -q '"what":"sound"' "$work/dump.json" || { echo "FAIL: the button's sound was not played"; exit 1; }
echo "PASS: the click opened $room"
