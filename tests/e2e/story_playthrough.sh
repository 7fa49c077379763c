#!/usr/bin/env bash
# The free story played by the bot from the title, in English and in Japanese
# (the overlay packs), with two seeds each: every chapter's stage is cleared,
# the script ends, and the game is back on the title. The Japanese title menu
# is shown instead of the English one, and a language without overlays looks
# exactly like English.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/content_packs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work/home
use_content_packs
for f in Data.ja.tpf Script.ja.tpf; do
    [ -f "content/$f" ] || { echo "content build wrote no $f"; exit 1; }
done

# 300 quiet frames on the title, then F12 (scan code 58).
for frame in $(seq 1 300); do echo "$((frame * 16)) 0 0 0 0 0 0 -"; done >title.rec
echo "4816 0 0 0 0 0 0 58" >>title.rec
for language in en ja xx; do
    mkdir "shot-$language"
    # Not a portable folder: the screenshot goes to this run's own data home.
    (cd "shot-$language" && HOME="$work/home-$language" "$TORIVELA" --headless \
        --replay ../title.rec --frames 302 --data-dir ../content --language "$language" 2>/dev/null)
    shot="$work/home-$language/.local/share/torivela/screenshots/SCREEN00.BMP"
    [ -f "$shot" ] || { echo "$language: no title screenshot"; exit 1; }
    cp "$shot" "shot-$language/SCREEN00.BMP"
done
cmp -s shot-en/SCREEN00.BMP shot-xx/SCREEN00.BMP || { echo "a language without overlays changed the title"; exit 1; }
! cmp -s shot-en/SCREEN00.BMP shot-ja/SCREEN00.BMP || { echo "the Japanese title looks like the English one"; exit 1; }
# The menu rows differ (the Japanese items), the sky above the logo does not.
menu=$(compare -metric AE -crop 280x110+180+320 shot-en/SCREEN00.BMP shot-ja/SCREEN00.BMP null: 2>&1 || true)
sky=$(compare -metric AE -crop 640x60+0+0 shot-en/SCREEN00.BMP shot-ja/SCREEN00.BMP null: 2>&1 || true)
[ "${menu%% *}" -gt 500 ] || { echo "the menu did not change ($menu pixels)"; exit 1; }
[ "${sky%% *}" = 0 ] || { echo "the sky changed ($sky pixels)"; exit 1; }
echo "title: the Japanese menu is shown ($menu pixels of the menu differ)"

# The bot ends the story after about 18,000 frames; the rest is margin.
for language in en ja; do
    for seed in 1 2; do
        state="state-$language-$seed.json"
        "$TORIVELA" --headless --autoplay --seed "$seed" --menu-item 0 --data-dir content \
            --language "$language" --frames 30000 --dump-state "$state" 2>/dev/null
        value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$state"; }
        [ "$(value scene)" = 2 ] || { cat "$state"; echo "$language seed $seed: not back on the title"; exit 1; }
        [ "$(value scriptRunState)" = 0 ] || { echo "$language seed $seed: the story did not end"; exit 1; }
        [ "$(value stagesCleared)" -ge 5 ] || { echo "$language seed $seed: only $(value stagesCleared) stages cleared"; exit 1; }
        echo "$language seed $seed: the story ended on the title, 5 stages cleared, score $(value score)"
    done
done
