#!/usr/bin/env bash
# Sound through SDL's disk audio driver under Xvfb: an effect played through
# the game's sound device and effect loading reaches the output file, and is
# audible there; a sound driver that cannot open ends the game's start-up with
# the sound message box and exit code -1, unless --mute is given. The box is
# dismissed when the X server can draw it (XVFB_FONT_PATH=DIR gives Xvfb a
# font folder, e.g. /usr/share/fonts/X11/misc of xfonts-base).
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}" "${SDL_AUDIO_PROBE:?}"
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
command -v sox >/dev/null || { echo "sox missing (scripts/bootstrap installs it)"; exit 1; }
# Under a sanitizer build, libraries that SDL loads (D-Bus, X11) leave
# allocations behind at exit; leaks of our own code are caught by the headless runs.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A Data.tpf folder with a cursor sound: 0.3 s of a 22.05 kHz mono 8-bit chirp.
mkdir Data.tpf Script.tpf
sox -n -r 22050 -c 1 -b 8 Data.tpf/Cursor.wav synth 0.3 sine 600-1200 vol 0.5

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/out.raw" timeout 60 \
    "$e2e_lib/xvfb-private" "$SDL_AUDIO_PROBE" Data.tpf Cursor.wav 800
[ -s out.raw ] || { echo "the disk driver wrote nothing"; exit 1; }
peak=$(sox -t raw -r 44100 -e signed-integer -b 16 -c 2 out.raw -n stat 2>&1 |
    sed -n 's/^Maximum amplitude: *//p')
awk -v p="$peak" 'BEGIN { exit !(p > 0.2) }' || { echo "output is silent (peak $peak)"; exit 1; }

# The sound message box: the game waits until it is dismissed. SDL draws it
# with the X server's core fonts; where there are none it cannot show it, and
# the game says so and goes on to exit.
cat > box.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
start_window_manager
SDL_AUDIODRIVER=nonexistent "$TORIVELA" --window --frames 5 >stdout.txt 2>stderr.txt &
pid=$!
dismiss_message_box $pid
status=0
wait $pid || status=$?
echo "$status $box_shown $(message_box_fonts && echo 1 || echo 0)" >result.txt
DRIVE
E2E_LIB="$e2e_lib" TORIVELA="$TORIVELA" timeout 60 \
    "$e2e_lib/xvfb-private" ${XVFB_FONT_PATH:+-s "-fp $XVFB_FONT_PATH"} bash box.sh
read -r status box_shown fonts <result.txt
[ "$status" -eq 255 ] || { cat stderr.txt; echo "exit status $status, not 255"; exit 1; }
if [ "$box_shown" = 0 ]; then
    [ "$fonts" = 0 ] || { cat stderr.txt; echo "the X server has fonts, yet no message box"; exit 1; }
    grep -q "cannot show the message box" stderr.txt ||
        { cat stderr.txt; echo "no word that the box could not be shown"; exit 1; }
fi
grep -q "DirectSoundの初期化に失敗しました" stderr.txt || { cat stderr.txt; echo "no sound message"; exit 1; }
grep -q -- "--mute" stderr.txt || { cat stderr.txt; echo "no hint at --mute"; exit 1; }

SDL_AUDIODRIVER=nonexistent timeout 60 "$e2e_lib/xvfb-private" "$TORIVELA" --window --mute --frames 5 2>/dev/null ||
    { echo "--mute did not run without a sound device"; exit 1; }
box=$([ "$box_shown" = 1 ] && echo "shown and dismissed" || echo "not drawable: no X fonts")
echo "effect audible through SDL (peak $peak); no device ends start-up (message box $box); --mute runs"
