#!/usr/bin/env bash
# Scores are never lost: SIGTERM during a headless run ends it as Escape does
# (score saved, state dumped), after the end of a stage has already kept the
# raised score; a score file that cannot be written (read-only folder) stays
# as it was with one line on stderr; without Data.tpf the game says which
# pack and where it looked, and exits 1.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
unset XDG_DATA_HOME XDG_CONFIG_HOME
export HOME=$work/home
score_of() { od -An -td4 -N4 "$1" | tr -d ' '; }
value() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$2"; }

make_endless_data "$work/game"
cd "$work/game"
"$TORIVELA" --headless --autoplay --seed 1 --menu-item 1 --dump-state state.json 2>/dev/null &
pid=$!
# The first stage that ends with a higher score keeps it at once.
for _ in $(seq 600); do
    [ -s Score.dat ] && [ "$(score_of Score.dat)" -gt 0 ] && break
    sleep 0.1
done
[ -s Score.dat ] || { kill -KILL $pid; echo "no stage end kept the score"; exit 1; }
sleep 1
kill -TERM $pid
status=0
wait $pid || status=$?
[ "$status" = 0 ] || { echo "SIGTERM ended the game with status $status"; exit 1; }
[ -f state.json ] || { echo "no state dump after SIGTERM"; exit 1; }
high=$(value highScore state.json)
[ "$(score_of Score.dat)" = "$high" ] || { echo "Score.dat holds $(score_of Score.dat), not $high"; exit 1; }
echo "SIGTERM after $(value frame state.json) frames: high score $high kept"

# A read-only folder: the old score stays. Root writes anywhere, so the game
# runs as nobody there.
printf '\001\000\000\000' >Score.dat
chmod 0755 "$work"
chmod -R a+rX "$work/game"
chmod a-w "$work/game"
run=("$TORIVELA")
if [ "$(id -u)" = 0 ]; then run=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$TORIVELA"); fi
HOME=/nonexistent "${run[@]}" --headless --autoplay --seed 1 --menu-item 1 --frames 6000 \
    --dump-state /dev/null 2>"$work/err.txt" || { cat "$work/err.txt"; exit 1; }
[ "$(score_of Score.dat)" = 1 ] || { echo "the read-only Score.dat changed"; exit 1; }
[ "$(grep -c 'cannot write into' "$work/err.txt")" = 1 ] || { cat "$work/err.txt"; echo "not one line about the folder"; exit 1; }
chmod u+w "$work/game"

# No Data.tpf anywhere.
mkdir "$work/nodata" && cd "$work/nodata"
status=0
XDG_DATA_DIRS=/nonexistent "$TORIVELA" --headless --frames 10 2>"$work/err.txt" || status=$?
[ "$status" = 1 ] || { echo "exit status $status without Data.tpf"; exit 1; }
grep -q 'Data.tpf was not found. The game looked in:' "$work/err.txt" || { cat "$work/err.txt"; exit 1; }
grep -q "  $HOME/.local/share/torivela" "$work/err.txt" || { cat "$work/err.txt"; echo "the folders are not named"; exit 1; }
echo "read-only score kept, missing Data.tpf reported"
