#!/usr/bin/env bash
# The real SDL window under Xvfb driven by xdotool: the pointer goes onto the
# title menu (the cursor sound plays through SDL's disk audio driver), F12 takes
# a screenshot, a click starts the endless battle. The recorded input replayed
# headless gives the same screenshot.
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}" "${TVTOOL:?}"
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
source "$e2e_lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# With --data-dir the screenshots go to the player's data folder: a fresh one.
export HOME=$work/home
shots=$HOME/.local/share/torivela/screenshots
make_endless_data data
sox -n -r 22050 -c 1 -b 16 data/Data.tpf/Cursor.wav synth 0.3 sine 600-1200 vol 0.5
mkdir sdl headless

cat > drive.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
cd sdl
"$TORIVELA" --window --seed 3 --data-dir ../data --frames 4000 --record ../input.txt \
    --dump-state state.json 2>/dev/null &
pid=$!
wait_for_window $pid
xdotool windowfocus --sync "$wid"
sleep 1.5 # the title fades in
xdotool mousemove --window "$wid" 320 370
sleep 0.5
xdotool key F12
sleep 0.3
xdotool click 1
sleep 1.5
xdotool key Escape
wait $pid
DRIVE
E2E_LIB="$e2e_lib" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" TORIVELA="$TORIVELA" \
    timeout 120 "$e2e_lib/xvfb-private" -s "-screen 0 1024x768x24" bash drive.sh

grep -q '"scene": 4' sdl/state.json || { cat sdl/state.json; echo "the click did not start the game"; exit 1; }
[ -s out.raw ] || { echo "the disk driver wrote nothing"; exit 1; }
peak=$(sox -t raw -r 44100 -e signed-integer -b 16 -c 2 out.raw -n stat 2>&1 |
    sed -n 's/^Maximum amplitude: *//p')
awk -v p="$peak" 'BEGIN { exit !(p > 0.2) }' || { echo "no cursor sound (peak $peak)"; exit 1; }

[ -f "$shots/SCREEN00.BMP" ] || { echo "F12 wrote no screenshot"; exit 1; }
mv "$shots/SCREEN00.BMP" sdl/
frames=$(wc -l < input.txt)
(cd headless && "$TORIVELA" --headless --seed 3 --data-dir ../data --frames "$frames" \
    --replay ../input.txt 2>/dev/null)
[ -f "$shots/SCREEN00.BMP" ] || { echo "the replay took no screenshot"; exit 1; }
mv "$shots/SCREEN00.BMP" headless/
# The window may skip drawing a late frame (then its back buffer still holds the
# frame before); only the pulsing menu highlight may differ then.
differing=$(compare -metric AE sdl/SCREEN00.BMP headless/SCREEN00.BMP null: 2>&1 || true)
[ "${differing%% *}" -le 3000 ] || { echo "screenshots differ in $differing pixels"; exit 1; }
echo "pointer and click worked (sound peak $peak), screenshots agree ($differing pixels differ)"
