#!/usr/bin/env bash
# The bot plays the endless battle through the game controller instead of the
# mouse (--autoplay-controller): the stick steers the pointer, A walks, B runs,
# X throws. It clears a stage, and its recording (stick, A, B and X) replayed
# without the bot ends in the same state.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_endless_data .
"$TORIVELA" --headless --autoplay-controller --seed 3 --menu-item 1 --frames 6000 \
    --record input.txt --dump-state recorded.json 2>/dev/null
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" recorded.json; }
[ "$(value stagesCleared)" -ge 1 ] || { cat recorded.json; echo "no stage cleared"; exit 1; }
# Columns: 4 mouse buttons, 7 controller buttons (A 1, B 2, X 4), 9-10 the stick.
awk '$4 != 0 { mouse++ } $7 % 2 { a++ } int($7 / 2) % 2 { b++ } int($7 / 4) % 2 { x++ }
     NF >= 10 && ($9 != 0 || $10 != 0) { stick++ }
     END { printf "frames with mouse buttons %d, A %d, B %d, X %d, stick %d\n", mouse, a, b, x, stick
           exit !(mouse == 0 && a > 0 && b > 0 && x > 0 && stick > 0) }' input.txt ||
    { echo "the recording does not show the controller playing alone"; exit 1; }
rm -f Score.dat
"$TORIVELA" --headless --seed 3 --frames 6000 --replay input.txt --dump-state replayed.json 2>/dev/null
diff recorded.json replayed.json
echo "controller battle: $(value stagesCleared) stages cleared, score $(value score); the replay agrees"
