#!/usr/bin/env bash
# A story script that uses every command runs headless from the title (the bot
# picks the first item and reads the dialogue) to its end and back to the title.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir Data.tpf Script.tpf Bgm.tpf
# The title menu needs its three items to be clicked.
convert -size 100x60 xc:'#2040c0' BMP3:Data.tpf/TitleMenu.bmp
cat > menu.json <<'MENU'
{"image": "TitleMenu.bmp",
 "cells": [{"x": 0, "y": 0, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0},
           {"x": 0, "y": 20, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0},
           {"x": 0, "y": 40, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0}],
 "sequences": [{"frames": [[0, 1]]}, {"frames": [[1, 1]]}, {"frames": [[2, 1]]}]}
MENU
"$TVTOOL" ani build menu.json -o Data.tpf/TitleMenu.ani
# Characters need their throwing sequences (8 to 11) to last past tick 8 to
# release bombs: one 16 x 24 cell for every sequence, ten ticks long.
convert -size 16x24 xc:'#e0c040' BMP3:Data.tpf/Fighter.bmp
{
    printf '{"image": "Fighter.bmp", "cells": [{"x": 0, "y": 0, "width": 16, "height": 24, '
    printf '"anchorX": 8, "anchorY": 23, "mirrored": 0}], "sequences": ['
    for i in $(seq 0 19); do printf '%s{"frames": [[0, 10]]}' "$([ $i = 0 ] || echo ,)"; done
    printf ']}\n'
} > fighter.json
for name in ply nab; do "$TVTOOL" ani build fighter.json -o Data.tpf/Baku_$name.ani; done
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
