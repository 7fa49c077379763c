#!/usr/bin/env bash
# Record and replay of a battle: the bot's mouse input, recorded while it plays
# the endless battle, replayed without the bot gives the same final state.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_endless_data .
"$TORIVELA" --headless --autoplay --seed 5 --menu-item 1 --frames 4000 --record input.txt \
    --dump-state recorded.json 2>/dev/null
rm -f Score.dat
"$TORIVELA" --headless --seed 5 --frames 4000 --replay input.txt --dump-state replayed.json 2>/dev/null
grep -q '"scene": 4' recorded.json || { echo "the recording never reached a battle"; exit 1; }
grep -q '"enemies": \[{' recorded.json || { echo "no enemies in the recorded battle"; exit 1; }
diff recorded.json replayed.json
echo "the replayed battle ends in the recorded state"
