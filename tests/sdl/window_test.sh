#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens and reaches the main menu, the window shows
# what the headless screenshot shows (the menu, then the exit question the Escape key opens), and
# real mouse clicks (xdotool) answer the dialog and press a menu button.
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

# Without a display the window mode says so and ends, rather than run a window nobody sees.
status=0
timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" --save-dir "$work/nodisplay" \
  >/dev/null 2>&1 || status=$?
[[ $status -eq 2 ]] || { echo "FAIL: without a display the window mode ended with $status, not 2"; exit 1; }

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

# What the headless runner shows once the menu has faded in, and with the exit question open.
printf 'wait 160\nscreenshot %s\nback\nscreenshot %s\n' "$work/menu.png" "$work/exit.png" >"$work/shots.txt"
"$exe" --headless --script "$work/shots.txt" --seed 1 --lang en

# The window, on the same renderer as the screenshot so that pixels compare.
export SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
# Leaks are checked here too, with the suppression file for what the system's D-Bus library
# keeps to the end.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/.." && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
"$exe" --scale 1 --seed 1 --lang en --save-dir "$work/save" --dump-on-exit "$work/dump.json" \
  --quit-after-frames 3000 2>"$work/game.log" &
game_pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^Second Look$' | head -1) ||
  { echo "FAIL: no window appeared"; cat "$work/game.log"; exit 1; }

# Waits until the window's content matches a headless screenshot (within 0.5% of the pixels). At
# --scale 1 the window is 480 x 690: the screen, and below it the strip kept for the banner.
wait_match() {
  local want=$1 what=$2 diff=""
  for _ in $(seq 60); do
    sleep 0.25
    import -window "$wid" -crop 480x640+0+0 +repage "$work/window.png" 2>/dev/null || continue
    diff=$(compare -metric AE -fuzz 10% "$work/window.png" "$want" null: 2>&1 || true)
    diff=${diff%% *}
    if [[ "$diff" =~ ^[0-9]+$ ]] && ((diff < 480 * 640 / 200)); then
      echo "window shows $what like the headless screenshot ($diff pixels differ)"
      return 0
    fi
  done
  echo "FAIL: the window never showed $what (last difference: ${diff:-none} pixels)"
  cp "$work/window.png" "${TMPDIR:-/tmp}/second-look-window-fail.png" 2>/dev/null || true
  cat "$work/game.log"
  exit 1
}

wait_match "$work/menu.png" "the main menu"
# The back key asks whether to leave; the dialog is drawn in the window as in the screenshot.
xdotool key --window "$wid" Escape
wait_match "$work/exit.png" "the exit question"
# A real click on its No button (right of the two, in the panel's lower part), held over a few
# frames as a hand does, closes it.
xdotool mousemove --window "$wid" 322 346 mousedown 1
sleep 0.2
xdotool mouseup 1
sleep 0.5
# Wider, the window shows the screen between two bars of 160 pixels: a click on the Options
# button there (at 400, 440 of the window) opens the options 10 frames later.
xdotool windowsize "$wid" 800 640
sleep 0.5
xdotool mousemove --window "$wid" 400 440 click 1
sleep 1.5
kill -TERM "$game_pid"
wait "$game_pid" || { echo "FAIL: the game did not end cleanly"; cat "$work/game.log"; exit 1; }
game_pid=""
[[ -s "$work/dump.json" ]] || { echo "FAIL: no dump written on exit"; exit 1; }
room=$(sed -n 's/.*"room":"\([^"]*\)".*/\1/p' "$work/dump.json")
grep -q '"dialog":null' "$work/dump.json" || { echo "FAIL: the exit question is still open"; exit 1; }
[[ "$room" == "room_02_opciones" ]] || { echo "FAIL: after the clicks the room is '$room'"; exit 1; }
grep -q '"what":"sound"' "$work/dump.json" || { echo "FAIL: the button's sound was not played"; exit 1; }
echo "PASS: a click answered the dialog; in the widened window a click opened $room"
