#!/usr/bin/env bash
# Saves carried between machines: --export-saves on one home writes the file
# the web page imports, --import-saves on a fresh home makes the game start
# with that high score and the carried settings (the window's stay); a
# portable folder takes the score beside its packs; a malformed file exits 1
# and changes nothing.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_STATE_HOME
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$2"; }
make_endless_data "$work/game"
cd "$work"

# One machine: a high score and two settings.
export HOME=$work/one
mkdir -p one/.local/share/torivela one/.config/torivela
printf '\071\060\000\000' >one/.local/share/torivela/Score.dat
printf 'fullscreen = 0\ntext_speed = fast\n' >one/.config/torivela/torivela.ini
"$TORIVELA" --export-saves saves.json >/dev/null
grep -q '"format": "torivela-saves"' saves.json || { echo "not a saves file:"; cat saves.json; exit 1; }

# Another: it starts with the score, takes the text speed, keeps its window.
export HOME=$work/two
mkdir -p two/.config/torivela
printf 'fullscreen = 1\n' >two/.config/torivela/torivela.ini
"$TORIVELA" --import-saves saves.json
"$TORIVELA" --headless --no-record --frames 1 --data-dir game --dump-state state.json
[ "$(value highScore state.json)" = 12345 ] || { echo "imported high score $(value highScore state.json)"; exit 1; }
grep -qx 'text_speed = fast' two/.config/torivela/torivela.ini &&
    grep -qx 'fullscreen = 1' two/.config/torivela/torivela.ini ||
    { echo "settings not carried as they should be:"; cat two/.config/torivela/torivela.ini; exit 1; }

# A portable folder keeps the score beside its packs.
(cd game && "$TORIVELA" --import-saves ../saves.json >/dev/null)
[ "$(od -An -td4 -N4 game/Score.dat | tr -d ' ')" = 12345 ] || { echo "no Score.dat in the portable folder"; exit 1; }

# A malformed file: status 1, a message, nothing written.
printf '{"format": "torivela-saves", "version": 1, "files": {"Score.dat": "AAAA"}}' >bad.json
cp two/.local/share/torivela/Score.dat before.dat
status=0
"$TORIVELA" --import-saves bad.json 2>err.txt || status=$?
[ "$status" = 1 ] && grep -q "not four bytes" err.txt || { echo "bad file: status $status, $(cat err.txt)"; exit 1; }
cmp -s before.dat two/.local/share/torivela/Score.dat || { echo "a refused file changed Score.dat"; exit 1; }
echo "high score 12345 and text_speed carried; the window kept; a malformed file refused"
