#!/usr/bin/env bash
# The free story played by the bot from the title, with two seeds: every
# chapter's stage is cleared, the script ends, and the game is back on the title.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work/home
# The packs the build made, when it made them.
if [ -f "${CONTENT_DIR:-}/Script.tpf" ]; then
    ln -s "$CONTENT_DIR" content
else
    "$TVTOOL" content build --out content > build.log
fi
for seed in 1 2; do
    "$TORIVELA" --headless --autoplay --seed "$seed" --menu-item 0 --data-dir content \
        --frames 40000 --dump-state "state$seed.json" 2>/dev/null
    value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "state$seed.json"; }
    [ "$(value scene)" = 2 ] || { cat "state$seed.json"; echo "seed $seed: not back on the title"; exit 1; }
    [ "$(value scriptRunState)" = 0 ] || { echo "seed $seed: the story did not end"; exit 1; }
    [ "$(value stagesCleared)" -ge 5 ] || { echo "seed $seed: only $(value stagesCleared) stages cleared"; exit 1; }
    echo "seed $seed: the story ended on the title, 5 stages cleared, score $(value score)"
done
