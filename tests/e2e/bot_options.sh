#!/usr/bin/env bash
# The bot opens the options panel in a battle and changes every row once,
# through the mouse and through the controller: each row's key is written to
# the settings file (the last row puts them all back to their defaults), the
# game was paused meanwhile and the battle goes on after the panel closes.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_endless_data .
mkdir Script.ja.tpf # a Japanese overlay (empty) for the language row
keys="language music_volume effects_volume fullscreen integer_scale text_speed auto_advance
pause_when_inactive swap_mouse_buttons pointer_speed walk_button run_button throw_button
options_button page_key skip_key screenshot_key debug_key options_key pointer_size
high_contrast_box player_marker walk_key throw_key run_key toggle_walk toggle_run aim_assist
large_text keyboard_pointer read_aloud speech_rate captions"
for how in autoplay autoplay-controller; do
    printf '# the bot'"'"'s settings\nkeep_me = 1\n' > "$how.ini"
    "$TORIVELA" --headless --"$how" --autoplay-options --seed 5 --menu-item 1 --frames 1500 \
        --config "$how.ini" --dump-state "$how.json" 2>/dev/null
    for key in $keys; do
        grep -q "^$key = " "$how.ini" || { cat "$how.ini"; echo "$how: $key never changed"; exit 1; }
    done
    grep -qx "keep_me = 1" "$how.ini" || { cat "$how.ini"; echo "$how: lost a line"; exit 1; }
    # Reset everything came last: every key is back at its default.
    grep -qx "music_volume = 100" "$how.ini" && grep -qx "text_speed = normal" "$how.ini" &&
        grep -qx "language = en" "$how.ini" && grep -qx "walk_button = a" "$how.ini" &&
        grep -qx "options_key = f1" "$how.ini" || { cat "$how.ini"; echo "$how: not reset"; exit 1; }
    grep -q '"options": {"open": false}' "$how.json" || { echo "$how: the panel stayed open"; exit 1; }
    paused=$(sed -n 's/.*"pausedFrames": \([0-9]*\).*/\1/p' "$how.json")
    frame=$(sed -n 's/.*"frame": \([0-9]*\).*/\1/p' "$how.json")
    [ "$paused" -ge 24 ] && [ $((paused + frame)) -eq 1500 ] ||
        { echo "$how: $paused paused and $frame logic frames"; exit 1; }
    grep -q '"scene": 4' "$how.json" || { echo "$how: the battle did not go on"; exit 1; }
done
echo "the bot changed every row through the mouse and the controller"
