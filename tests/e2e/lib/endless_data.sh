# Sourced by the soak test, scripts/soak and bench/compare: builds, in the
# directory given, the smallest data an endless battle run needs until the real
# content exists: a Data.tpf folder with the title menu animation (so the bot
# can click item 1) and a Script.tpf folder whose entry 1 plays stage 5, 6, 7…
# in a loop.
#   make_endless_data DIR    (needs $TVTOOL and ImageMagick's convert)
make_endless_data() {
    local dir=$1
    mkdir -p "$dir/Data.tpf" "$dir/Script.tpf" "$dir/Bgm.tpf"
    convert -size 100x60 xc:'#2040c0' BMP3:"$dir/Data.tpf/TitleMenu.bmp"
    cat >"$dir/menu.json" <<'MENU'
{"image": "TitleMenu.bmp",
 "cells": [{"x": 0, "y": 0, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0},
           {"x": 0, "y": 20, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0},
           {"x": 0, "y": 40, "width": 100, "height": 20, "anchorX": 50, "anchorY": 10, "mirrored": 0}],
 "sequences": [{"frames": [[0, 1]]}, {"frames": [[1, 1]]}, {"frames": [[2, 1]]}]}
MENU
    "$TVTOOL" ani build "$dir/menu.json" -o "$dir/Data.tpf/TitleMenu.ani"
    printf '*story\nend\n*battle\nvar n = 5\nwhile 1 {\n stage n\n n++\n}\n' >"$dir/endless.tvs"
    "$TVTOOL" script build "$dir/endless.tvs" -o "$dir/Script.tpf/Torivela.bin"
    rm -f "$dir/menu.json" "$dir/endless.tvs"
}
