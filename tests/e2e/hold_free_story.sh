#!/usr/bin/env bash
# The bot plays the whole story hold-free: toggle walk on (a click starts a
# walk and the next one stops it, so the left button is never held), the
# keyboard pointer on and its throw key instead of the right button (the
# recording holds the translated button), and read_aloud on. The
# story ends on the title, and its recording replays to the same end with
# no settings file (the recording carries the options that steer the logic).
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/content_packs.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work/home
use_content_packs
printf 'toggle_walk = on\nkeyboard_pointer = on\nread_aloud = on\n' > hold-free.ini

value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$2"; }
# The story is over after about 20,000 frames; the rest is margin.
frames=30000
"$TORIVELA" --headless --autoplay --seed 3 --menu-item 0 --data-dir content --config hold-free.ini \
    --frames "$frames" --record story.rec --dump-state story.json 2>stderr.txt
[ "$(value scene story.json)" = 2 ] || { cat story.json; echo "not back on the title"; exit 1; }
[ "$(value scriptRunState story.json)" = 0 ] || { echo "the story did not end"; exit 1; }
[ "$(value stagesCleared story.json)" -ge 5 ] || { echo "only $(value stagesCleared story.json) stages cleared"; exit 1; }

head -1 story.rec | grep -q '^# settings .* toggle_walk=1 .*keyboard_pointer=1' ||
    { head -1 story.rec; echo "the recording does not carry the options"; exit 1; }
# Field 4 holds the buttons: bit 0 left, bit 1 right. The left button is
# clicked, never held two frames running; the throws are right clicks that
# came from the key (never recorded as a key: 36 is Right Shift).
awk '!/^#/ { left = int($4) % 2; if (left && prev) held++; prev = left;
             if (int($4 / 2) % 2) throws++ }
     $8 ~ /(^|,)36(,|$)/ { keys++ }
     END { printf "%d %d %d\n", held, throws, keys }' story.rec > counts.txt
read -r held throws keys < counts.txt
[ "$held" = 0 ] || { echo "the left button was held on $held frames"; exit 1; }
[ "$throws" -gt 20 ] || { echo "only $throws throws"; exit 1; }
[ "$keys" = 0 ] || { echo "the throw key was recorded as a key"; exit 1; }

"$TORIVELA" --headless --seed 3 --replay story.rec --data-dir content --frames "$frames" \
    --dump-state replay.json 2>/dev/null
for key in scene scriptRunState stagesCleared score frame; do
    [ "$(value $key story.json)" = "$(value $key replay.json)" ] ||
        { echo "the replay differs in $key"; exit 1; }
done
echo "the story ended hold-free: $(value stagesCleared story.json) stages, $throws throws by key, score $(value score story.json); the replay agrees"
