#!/usr/bin/env bash
# The installed game: `cmake --install` into a temporary prefix, then the game
# started from an empty folder with a fresh home and no XDG variables finds
# its packs beside itself, plays the endless battle under the bot and keeps
# Score.dat and an F12 screenshot in ~/.local/share/torivela/. A portable
# folder keeps the score beside its packs, and --data-dir wins over both.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}" "${BUILD_DIR:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DATA_DIRS
export HOME=$work/home
mkdir -p "$HOME" "$work/empty"

cmake --install "$BUILD_DIR" --prefix "$work/prefix" >/dev/null
game=$work/prefix/bin/torivela
for f in bin/tvtool share/torivela/Data.tpf share/torivela/Script.tpf share/torivela/Bgm.tpf \
    share/applications/org.torivela.Torivela.desktop share/metainfo/org.torivela.Torivela.metainfo.xml \
    share/icons/hicolor/16x16/apps/torivela.png share/icons/hicolor/256x256/apps/torivela.png \
    share/man/man6/torivela.6 share/man/man1/tvtool.1; do
    [ -f "$work/prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ "$(identify -format '%w %h' "$work/prefix/share/icons/hicolor/48x48/apps/torivela.png")" = "48 48" ] ||
    { echo "the 48 px icon is not 48 x 48"; exit 1; }

value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$2"; }
score_of() { od -An -td4 -N4 "$1" | tr -d ' '; }

# The installed game from an empty folder.
cd "$work/empty"
"$game" --headless --autoplay --seed 1 --menu-item 1 --frames 6000 --dump-state "$work/state.json" \
    2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
kept=$HOME/.local/share/torivela
[ -f "$kept/Score.dat" ] || { echo "no Score.dat in $kept"; ls -R "$HOME"; exit 1; }
[ "$(value scene "$work/state.json")" = 4 ] || { echo "the bot did not reach the battle"; exit 1; }
high=$(value highScore "$work/state.json")
[ "$high" -gt 0 ] || { echo "no score in the endless battle"; exit 1; }
[ "$(score_of "$kept/Score.dat")" = "$high" ] || { echo "Score.dat does not hold $high"; exit 1; }
# F12 on the fifth frame of a replay: a screenshot in screenshots/.
{ for i in 1 2 3 4; do echo "$((i * 16)) 0 0 0 0 0 0 -"; done; echo "80 0 0 0 0 0 0 58"; } >"$work/f12.txt"
"$game" --headless --seed 1 --frames 10 --replay "$work/f12.txt" 2>/dev/null
[ -f "$kept/screenshots/SCREEN00.BMP" ] || { echo "no screenshot in $kept/screenshots"; exit 1; }
[ -z "$(ls -A "$work/empty")" ] || { echo "files written into the working folder: $(ls "$work/empty")"; exit 1; }

# A portable folder (test data with its own endless script) keeps its score
# beside the packs.
make_endless_data "$work/portable"
cd "$work/portable"
rm -rf "$kept"
"$game" --headless --autoplay --seed 2 --menu-item 1 --frames 3000 --dump-state "$work/p.json" 2>/dev/null
[ -f Score.dat ] || { echo "the portable folder has no Score.dat"; exit 1; }
[ ! -e "$kept" ] || { echo "a portable run wrote into $kept"; exit 1; }

# --data-dir wins over a portable folder: from a folder holding the installed
# packs, --data-dir naming the test data plays exactly the test data's game,
# and without it the same seed plays another.
mkdir -p "$work/other" && cd "$work/other"
for pack in Data Script Bgm; do ln -s "$work/prefix/share/torivela/$pack.tpf" .; done
"$game" --headless --autoplay --seed 2 --menu-item 1 --frames 3000 --data-dir "$work/portable" \
    --dump-state "$work/d.json" 2>/dev/null
cmp <(grep -v highScore "$work/p.json") <(grep -v highScore "$work/d.json") ||
    { echo "--data-dir did not give the test data's game"; exit 1; }
"$game" --headless --autoplay --seed 2 --menu-item 1 --frames 3000 --dump-state "$work/i.json" 2>/dev/null
! cmp -s <(grep -v highScore "$work/p.json") <(grep -v highScore "$work/i.json") ||
    { echo "the installed content plays the same game as the test data"; exit 1; }
echo "installed game: score $high kept in $kept, screenshot there; portable and --data-dir work"
