#!/usr/bin/env bash
# The options panel pauses a battle and a replay keeps it: a recording of the
# bot's battle is edited so that F1 opens the panel at a quiet frame and F1
# closes it 150 frames later. While it is open the state dump's frame-dependent
# fields stay as they were when it opened; after it the battle ends in the
# state the unedited recording reaches (only the paused frames differ).
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_endless_data .
"$TORIVELA" --headless --autoplay --seed 5 --menu-item 1 --frames 3000 --record input.txt \
    --dump-state plain.json 2>/dev/null
grep -q '"scene": 4' plain.json || { echo "the recording never reached a battle"; exit 1; }

# A frame past 2000 whose mouse buttons and keys are those of the frame before
# (no press is lost when its input runs after the pause instead).
k=$(awk 'NR > 2000 && $4 == b && $8 == "-" && k8 == "-" { print NR; exit } { b = $4; k8 = $8 }' input.txt)
[ -n "$k" ] || { echo "no quiet frame in the recording"; exit 1; }
held=150
awk -v k="$k" -v held="$held" '
    NR == k {
        idle = $0
        $8 = "3b"
        f1 = $0
        print f1
        for (i = 0; i < held; ++i) print idle
        print f1
        next
    }
    { print }' input.txt > paused.txt
[ "$(wc -l < paused.txt)" -eq $((3000 + held + 1)) ] || { echo "edit went wrong"; exit 1; }

frozen() { grep -v -e '"pausedFrames"' -e '"options"' "$1"; }
# Halfway through the pause: the game as it was before the opening frame.
rm -f Score.dat
"$TORIVELA" --headless --seed 5 --frames $((k + held / 2)) --replay paused.txt \
    --dump-state open.json 2>/dev/null
grep -q '"options": {"open": true}' open.json || { cat open.json; echo "the panel is not open"; exit 1; }
grep -q "\"pausedFrames\": $((held / 2 + 1))" open.json || { cat open.json; echo "paused frames"; exit 1; }
rm -f Score.dat
"$TORIVELA" --headless --seed 5 --frames $((k - 1)) --replay input.txt \
    --dump-state before.json 2>/dev/null
diff <(frozen before.json) <(frozen open.json) || { echo "the battle moved while paused"; exit 1; }

# After it: the unedited recording's end.
rm -f Score.dat
"$TORIVELA" --headless --seed 5 --frames $((3000 + held + 1)) --replay paused.txt \
    --dump-state resumed.json 2>/dev/null
grep -q '"options": {"open": false}' resumed.json || { echo "the panel did not close"; exit 1; }
diff <(frozen plain.json) <(frozen resumed.json) || { echo "the replay after the pause differs"; exit 1; }
echo "paused at frame $k for $held frames: the battle froze and ended as recorded"
