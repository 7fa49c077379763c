#!/usr/bin/env bash
# Headless record and replay: the same seed and the recorded input give the
# same final state.
set -euo pipefail
: "${TORIVELA:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# Empty folder packs: the game starts (it needs both) and this folder is
# portable, so the screenshot and the score stay here.
mkdir Data.tpf Script.tpf
"$TORIVELA" --headless --seed 11 --frames 300 --record input.txt --dump-state recorded.json 2>/dev/null
[ "$(wc -l < input.txt)" -eq 300 ] || { echo "recording has $(wc -l < input.txt) frames, not 300"; exit 1; }
"$TORIVELA" --headless --seed 11 --frames 300 --replay input.txt --dump-state replayed.json 2>/dev/null
diff recorded.json replayed.json
echo "replayed state matches the recording"
