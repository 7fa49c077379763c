# Sourced by the whole-program tests, scripts/soak and bench/compare: the
# smallest data a run of the bot needs, built in the directory given.
#   make_test_data DIR      a Data.tpf folder with the title menu animation (so
#                           the bot can click an item) and one fighter animation
#                           for every character kind (one cell for all 20
#                           sequences, ten ticks long, so throws release bombs)
#   make_endless_data DIR   the same, and a Script.tpf folder whose entry 1
#                           plays stage 5, 6, 7… in a loop
# Both need $TVTOOL and ImageMagick's convert.
make_test_data() {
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
    convert -size 16x24 xc:'#e0c040' BMP3:"$dir/Data.tpf/Fighter.bmp"
    {
        printf '{"image": "Fighter.bmp", "cells": [{"x": 0, "y": 0, "width": 16, "height": 24, '
        printf '"anchorX": 8, "anchorY": 23, "mirrored": 0}], "sequences": ['
        local i
        for i in $(seq 0 19); do printf '%s{"frames": [[0, 10]]}' "$([ "$i" = 0 ] || echo ,)"; done
        printf ']}\n'
    } >"$dir/fighter.json"
    local name
    for name in ply nab sar ama kre rum anj mei oru rio ris mn1 mn2 mn3 mn4; do
        "$TVTOOL" ani build "$dir/fighter.json" -o "$dir/Data.tpf/Baku_$name.ani"
    done
    rm -f "$dir/menu.json" "$dir/fighter.json"
}

make_endless_data() {
    local dir=$1
    make_test_data "$dir"
    printf '*story\nend\n*battle\nvar n = 5\nwhile 1 {\n stage n\n n++\n}\n' >"$dir/endless.tvs"
    "$TVTOOL" script build "$dir/endless.tvs" -o "$dir/Script.tpf/Torivela.bin"
    rm -f "$dir/endless.tvs"
}
