#!/usr/bin/env bash
# The endless battle (title item 1) played by the bot for 20,000 frames: it
# runs without fault, clears several stages and scores.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_endless_data .
"$TORIVELA" --headless --autoplay --seed 1 --menu-item 1 --frames 20000 \
    --dump-state state.json 2>/dev/null
grep -E '"(scene|stage|stagesCleared|score)"' state.json
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" state.json; }
[ "$(value frame)" = 20000 ] || { echo "the run ended early"; exit 1; }
[ "$(value stagesCleared)" -ge 3 ] || { echo "fewer than 3 stages cleared"; exit 1; }
[ "$(value score)" -gt 0 ] || { echo "no score"; exit 1; }
echo "endless battle: $(value stagesCleared) stages cleared, score $(value score)"
