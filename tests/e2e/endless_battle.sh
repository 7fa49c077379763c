#!/usr/bin/env bash
# The endless battle (title item 1) played by the bot for 20,000 frames: it
# runs without fault, clears several stages and scores.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir Data.tpf Script.tpf Bgm.tpf
convert -size 100x60 xc:'#2040c0' BMP3:Data.tpf/TitleMenu.bmp
cat > menu.json <<'MENU'
{"image": "TitleMenu.bmp",
 "cells": [{"x": 0, "y": 0, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0},
           {"x": 0, "y": 20, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0},
           {"x": 0, "y": 40, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0}],
 "sequences": [{"frames": [[0, 1]]}, {"frames": [[1, 1]]}, {"frames": [[2, 1]]}]}
MENU
"$TVTOOL" ani build menu.json -o Data.tpf/TitleMenu.ani
# Every fighter: one cell for all 20 sequences, ten ticks long, so throws
# release their bombs at tick 8.
convert -size 16x24 xc:'#e0c040' BMP3:Data.tpf/Fighter.bmp
{
    printf '{"image": "Fighter.bmp", "cells": [{"x": 0, "y": 0, "width": 16, "height": 24, '
    printf '"anchorX": 8, "anchorY": 23, "mirrored": 0}], "sequences": ['
    for i in $(seq 0 19); do printf '%s{"frames": [[0, 10]]}' "$([ $i = 0 ] || echo ,)"; done
    printf ']}\n'
} > fighter.json
for name in ply nab sar ama kre rum anj mei oru rio ris mn1 mn2 mn3 mn4; do
    "$TVTOOL" ani build fighter.json -o Data.tpf/Baku_$name.ani
done
printf '*story\nend\n*battle\nvar n = 5\nwhile 1 {\n    stage n\n    n++\n}\n' > endless.tvs
"$TVTOOL" script build endless.tvs -o Script.tpf/Torivela.bin
"$TORIVELA" --headless --autoplay --seed 1 --menu-item 1 --frames 20000 \
    --dump-state state.json 2>/dev/null
grep -E '"(scene|stage|stagesCleared|score)"' state.json
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" state.json; }
[ "$(value frame)" = 20000 ] || { echo "the run ended early"; exit 1; }
[ "$(value stagesCleared)" -ge 3 ] || { echo "fewer than 3 stages cleared"; exit 1; }
[ "$(value score)" -gt 0 ] || { echo "no score"; exit 1; }
echo "endless battle: $(value stagesCleared) stages cleared, score $(value score)"
