#!/usr/bin/env bash
# The real SDL window under Xvfb: it opens at 640 x 480, takes keys, shows the
# debug overlay (F3), writes an F12 screenshot of it and quits on Escape.
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}"
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
# Under a sanitizer build, libraries that SDL loads leave allocations behind at
# exit; leaks of our own code are caught by the headless runs instead.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Empty folder packs: the game starts (it needs both) and this folder is
# portable, so the screenshot and the score stay here.
mkdir Data.tpf Script.tpf
# Machines without a sound card (CI) still open SDL's discarding audio device.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cat > drive.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
"$TORIVELA" --window --debug --frames 3000 --seed 1 --dump-state state.json 2>/dev/null &
pid=$!
wait_for_window $pid
xdotool getwindowgeometry "$wid" > geometry.txt
xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool key F3
sleep 0.3
xdotool key F12
sleep 0.3
xdotool key Escape
wait $pid
DRIVE
E2E_LIB="$e2e_lib" TORIVELA="$TORIVELA" timeout 120 "$e2e_lib/xvfb-private" -s "-screen 0 1024x768x24" bash drive.sh

grep -q "Geometry: 640x480" geometry.txt || { cat geometry.txt; echo "window is not 640x480"; exit 1; }
[ -f SCREEN00.BMP ] || { echo "F12 wrote no screenshot"; exit 1; }
[ "$(identify -format '%w %h' SCREEN00.BMP)" = "640 480" ] || { echo "screenshot is not 640x480"; exit 1; }
white=$(convert SCREEN00.BMP -fuzz 10% -fill black +opaque white -format '%[fx:mean]' info:)
awk -v w="$white" 'BEGIN { exit !(w > 0) }' || { echo "the overlay is not in the screenshot"; exit 1; }
frames=$(sed -n 's/.*"frame": \([0-9]*\).*/\1/p' state.json)
[ "$frames" -lt 3000 ] || { echo "Escape did not quit"; exit 1; }
echo "window, keys, overlay, screenshot and Escape work ($frames frames)"
