#!/usr/bin/env bash
# A story script that uses every command runs headless from the title (the bot
# picks the first item and reads the dialogue) to its end and back to the title.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_test_data .
cat > story.tvs <<'STORY'
*story
music event
fadeout black, 32
picture "Sky.bmp", 16
background "Room.bmp"
fadein red, 32
window open
say "Mira" "Every command once."
say "A page without a name."
window close
cutin "Face.ani", "Glow.ani"
wait
cutin off
background off
sound
music battle
stage 0
music stop
fadeout green, 32
fadein blue, 32
fadeout white, 64
title
end
*battle
stage 5
STORY
"$TVTOOL" script build story.tvs -o Script.tpf/Torivela.bin
"$TORIVELA" --headless --autoplay --seed 1 --menu-item 0 --frames 4000 \
    --dump-state state.json 2>/dev/null
cat state.json
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" state.json; }
[ "$(value scene)" = 2 ] || { echo "not back on the title"; exit 1; }
[ "$(value scriptRunState)" = 0 ] || { echo "the script did not end"; exit 1; }
[ "$(value stage)" = 0 ] || { echo "stage 0 was not played"; exit 1; }
[ "$(value stagesCleared)" -ge 1 ] || { echo "the stage was not cleared"; exit 1; }
echo "the story ran from the title to its end and back"
