#!/usr/bin/env bash
# The options panel in the real SDL window under Xvfb, on the free content:
# F1, Right, F1 on the title writes `language = ja` into the settings file
# (its comment and unknown key kept) and the title is drawn in Japanese at
# once; a new start on that file is Japanese. Then the bot's battle with the
# panel opened by hand mid-battle (the music turned down twice; up does nothing
# at 100) is recorded, and the recording replayed headless opens and closes the
# panel on the same frames. (A window's battle replayed headless drifts by a
# few pixels even without the panel, so the identical end state of a battle
# with the panel is checked headless, in pause_replay.sh.)
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}" "${CONTENT_DIR:?}"
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work/home
shots=$HOME/.local/share/torivela/screenshots
printf '# my settings\nfavourite_colour = blue\nfullscreen = 0\n' > game.ini
printf 'fullscreen = 0\n' > battle.ini

cat > drive.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
start() {
    "$TORIVELA" --config "$1" --data-dir "$CONTENT_DIR" --mute --dump-state "$2" "${@:3}" \
        2>/dev/null &
    pid=$!
    wait_for_window $pid
    xdotool windowfocus --sync "$wid"
}
start game.ini first.json
sleep 2 # the title fades in
xdotool key F12; sleep 0.3
xdotool key F1; sleep 0.3
xdotool key Right; sleep 0.3
xdotool key F1; sleep 0.5
xdotool key F12; sleep 0.3
xdotool key Escape
wait $pid
start game.ini second.json
sleep 2
xdotool key F12; sleep 0.3
xdotool key Escape
wait $pid
# The bot plays the endless battle; the panel opens in the middle of it.
start battle.ini battle.json --autoplay --menu-item 1 --seed 7 --frames 1500 --record input.txt
sleep 8
xdotool key F1; sleep 0.5
xdotool key Down; sleep 0.2
xdotool key Right; sleep 0.2
xdotool key Left; sleep 0.2
xdotool key Left; sleep 0.5
xdotool key F1
wait $pid
DRIVE
E2E_LIB="$e2e_lib" TORIVELA="$TORIVELA" CONTENT_DIR="$CONTENT_DIR" SDL_AUDIODRIVER=dummy \
    timeout 120 "$e2e_lib/xvfb-private" -s "-screen 0 1024x768x24" bash drive.sh

grep -qx "language = ja" game.ini || { cat game.ini; echo "the language was not kept"; exit 1; }
grep -qx "# my settings" game.ini && grep -qx "favourite_colour = blue" game.ini &&
    grep -qx "fullscreen = 0" game.ini || { cat game.ini; echo "other lines lost"; exit 1; }
grep -q '"language": "ja"' first.json || { cat first.json; echo "the switch did not apply"; exit 1; }
grep -q '"language": "ja"' second.json || { cat second.json; echo "the new start is not Japanese"; exit 1; }
for n in 00 01 02; do [ -f "$shots/SCREEN$n.BMP" ] || { echo "screenshot $n missing"; exit 1; }; done
# The menu's part of the title: changed by the switch, the same as a Japanese start.
menu() { convert "$shots/SCREEN$1.BMP" -crop 340x130+150+305 +repage "$1.png"; }
menu 00; menu 01; menu 02
before=$(compare -metric AE 00.png 01.png null: 2>&1 || true)
again=$(compare -metric AE 01.png 02.png null: 2>&1 || true)
[ "${before%% *}" -gt 2000 ] || { echo "the menu did not change ($before pixels)"; exit 1; }
[ "${again%% *}" -le 200 ] || { echo "the Japanese start differs from the switch ($again pixels)"; exit 1; }

grep -q '"scene": 4' battle.json || { cat battle.json; echo "the bot never reached the battle"; exit 1; }
grep -qx "music_volume = 80" battle.ini || { cat battle.ini; echo "the music volume was not kept"; exit 1; }
grep -q '"pausedFrames": [1-9]' battle.json || { cat battle.json; echo "the panel never paused"; exit 1; }
frames=$(wc -l < input.txt)
mkdir replay
(cd replay && "$TORIVELA" --headless --config ../battle.ini --data-dir "$CONTENT_DIR" --seed 7 \
    --frames "$frames" --replay ../input.txt --dump-state ../replayed.json 2>/dev/null)
grep -q ' 3b' input.txt || { echo "the recording holds no F1"; exit 1; }
panel() { grep -e '"pausedFrames"' -e '"options"' -e '"language"' -e '"frame"' "$1"; }
diff <(panel battle.json) <(panel replayed.json) || { echo "the replayed panel differs"; exit 1; }
echo "language switched at once and kept; the menu changed by $before pixels; the panel in" \
    "the battle paused it and replays on the same frames"
