#!/usr/bin/env bash
# The free content: `tvtool content build` writes three packs and the two
# Japanese overlay packs that verify,
# hold every file the game asks for by name, satisfy the story's asset check,
# and come out byte for byte the same on a second build.
set -euo pipefail
: "${TVTOOL:?}" "${SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The packs the build made serve as the first build, when it made them.
if [ -f "${CONTENT_DIR:-}/Bgm.tpf" ] && [ -z "$(find "$SOURCE_DIR/content" "$TVTOOL" -newer "$CONTENT_DIR/Bgm.tpf" -print -quit)" ]; then
    cp -r "$CONTENT_DIR" "$work/a"
else
    "$TVTOOL" content build --out "$work/a" > "$work/log.txt"
    grep -q '^content built in ' "$work/log.txt" || { cat "$work/log.txt"; exit 1; }
fi
for pack in Data Script Bgm Data.ja Script.ja; do
    "$TVTOOL" pack verify "$work/a/$pack.tpf" > /dev/null
done

# Names the game loads itself (the story's own are checked below).
required=(Title.bmp angel_05.bmp Font1.bmp Font2.bmp
    batl_01.BMP batl_02.BMP batl_03.BMP batl_04.BMP batl_05.BMP
    TitleMenu.ani WindowChip.ani Button.ani Icon.ani Arrow.ani Number.ani
    Smoke.ani Bomb.ani Explosion.ani Ripple.ani Shadow.ani Spark.ani
    FONT1216a.tfn FONT1418a.tfn FONT1620a.tfn FONT2024a.tfn
    Explosion.wav WindowOpen.wav GetBomb.wav Cursor.wav Decide.wav)
for code in ply nab sar ama kre rum anj mei oru rio ris mn1 mn2 mn3 mn4; do
    required+=("Baku_$code.ani")
done
for code in nab sra ama kre rum anj mei oru rio ris; do
    required+=("Damage_$code.wav" "Dead_$code.wav")
done
"$TVTOOL" pack list "$work/a/Data.tpf" | awk '{print $4}' > "$work/names.txt"
for name in "${required[@]}"; do
    upper=$(tr '[:lower:]' '[:upper:]' <<< "$name")
    grep -qx "$upper" "$work/names.txt" || { echo "Data.tpf lacks $name"; exit 1; }
done
"$TVTOOL" pack list "$work/a/Script.tpf" | grep -q ' TORIVELA.BIN$'
"$TVTOOL" pack list "$work/a/Bgm.tpf" | grep -q ' EVENT.WAV$'
"$TVTOOL" pack list "$work/a/Bgm.tpf" | grep -q ' BATTLE.WAV$'

# Pictures keep their sizes through the game's image loader.
check_size() {
    "$TVTOOL" pack cat "$work/a/Data.tpf" "$1" > "$work/in.bmp"
    "$TVTOOL" asset bmp "$work/in.bmp" "$work/out.bmp"
    local size
    size=$(od -An -tu4 -j18 -N8 "$work/out.bmp" | tr -s ' ' | sed 's/^ //')
    [[ "$size" == "$2 $3" ]] || { echo "$1 is $size, not $2 x $3"; exit 1; }
}
check_size Title.bmp 640 480
check_size batl_03.BMP 640 500

# The story compiles with every picture, animation and voice in the data pack.
"$TVTOOL" script build "$SOURCE_DIR/content/story/Torivela.tvs" -o "$work/Torivela.bin" \
    --pack-check "$work/a/Data.tpf" > "$work/check.txt" 2>&1 || { cat "$work/check.txt"; exit 1; }
if grep -q 'is not in' "$work/check.txt"; then cat "$work/check.txt"; exit 1; fi
# Entry 1 is the endless battle: stage 5, 6, 7, ...
stages=$({ "$TVTOOL" script run "$work/Torivela.bin" --entry 1 --max-steps 60 2>/dev/null || true; } |
    grep '^cmd 0 ' | head -3 | tr '\n' ' ')
[[ "$stages" == "cmd 0 5 cmd 0 6 cmd 0 7 " ]] || { echo "endless entry starts: $stages"; exit 1; }

# A second build gives the same bytes. When the first was built here by a
# sanitizer build's tvtool and the default build's packs are up to date with
# the sources, those are the second build.
if [ -f "$work/log.txt" ] && [ "${CONTENT_DIR:-}" != "${BUILD_DIR:-}/content" ] &&
    [ -f "${CONTENT_DIR:-}/Bgm.tpf" ] &&
    [ -z "$(find "$SOURCE_DIR/content" -newer "$CONTENT_DIR/Bgm.tpf" -print -quit)" ]; then
    ln -s "$CONTENT_DIR" "$work/b"
else
    "$TVTOOL" content build --out "$work/b" > /dev/null
fi
for pack in Data Script Bgm Data.ja Script.ja; do
    cmp "$work/a/$pack.tpf" "$work/b/$pack.tpf"
done
echo "content packs verified and reproducible"
