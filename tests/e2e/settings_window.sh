#!/usr/bin/env bash
# The settings file under Xvfb: `fullscreen = 0` and `scale = 2` open a
# 1280 x 960 window, a bad key is reported with its file and line and ignored,
# and Alt+Enter's choice is written back into the file.
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}"
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir Data.tpf Script.tpf
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
printf '# test settings\nfullscreen = 0\nsclae = 3\nscale = 2\n' >game.ini

cat > drive.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
"$TORIVELA" --config game.ini --frames 3000 2>err.txt &
pid=$!
wait_for_window $pid
xdotool getwindowgeometry "$wid" > geometry.txt
xdotool windowfocus --sync "$wid"
sleep 0.3
xdotool key alt+Return
sleep 0.5
xdotool key Escape
wait $pid
DRIVE
E2E_LIB="$e2e_lib" TORIVELA="$TORIVELA" timeout 120 "$e2e_lib/xvfb-private" -s "-screen 0 1600x1200x24" bash drive.sh

grep -q "Geometry: 1280x960" geometry.txt || { cat geometry.txt; echo "window is not 1280x960"; exit 1; }
grep -qx "torivela: game.ini:3: unknown key sclae; ignored" err.txt || { cat err.txt; exit 1; }
grep -qx "fullscreen = 1" game.ini || { cat game.ini; echo "Alt+Enter was not remembered"; exit 1; }
grep -qx "scale = 2" game.ini && grep -qx "# test settings" game.ini || { cat game.ini; echo "other lines lost"; exit 1; }
echo "settings: 1280x960 window, bad key reported, Alt+Enter remembered"
