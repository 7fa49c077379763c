#!/usr/bin/env bash
# Full screen on an X server with no window manager (nothing honours the
# full-screen request, so nothing resizes the window): the picture still fills
# the screen, scaled as a whole, for the screen sizes of both aspects; the same
# after Alt+Enter twice. Checked on a screenshot of the whole screen.
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}"
command -v Xvfb >/dev/null || { echo "Xvfb missing (scripts/bootstrap installs it)"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A title picture of four quadrants: blue top-left and bottom-right, red elsewhere.
mkdir Data.tpf Script.tpf
convert -size 640x480 xc:red -fill blue -draw "rectangle 0,0 319,239" \
    -draw "rectangle 320,240 639,479" -type TrueColor BMP3:Data.tpf/Title.bmp
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

cat > drive.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
start_window_manager
"$TORIVELA" --fullscreen --mute --frames 3000 --config none.ini 2>/dev/null &
pid=$!
wait_for_window $pid
sleep 1.5 # the title fades in
import -window root full.png
xdotool key alt+Return
sleep 0.5
xdotool key alt+Return
sleep 1
import -window root again.png
xdotool key Escape
wait $pid
DRIVE

# Colour of the screenshot at (x, y), as "red", "blue", "black" or the numbers.
colour_at() {
    local c
    c=$(convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.b)]" info:)
    case "$c" in
    "0 0") echo black ;;
    2[0-9][0-9]" "[0-9] | 2[0-9][0-9]" "[0-9][0-9]) echo red ;;
    [0-9]" "2[0-9][0-9] | [0-9][0-9]" "2[0-9][0-9]) echo blue ;;
    *) echo "$c" ;;
    esac
}

# Screen size, then the picture's rectangle on it (scaled 4:3, centred).
for screen in "1024 768 0 0 1024 768" "1280 720 160 0 960 720"; do
    read -r sw sh px py pw ph <<<"$screen"
    E2E_LIB="$e2e_lib" TORIVELA="$TORIVELA" timeout 120 \
        "$e2e_lib/xvfb-private" -s "-screen 0 ${sw}x${sh}x24" bash drive.sh
    for shot in full.png again.png; do
        # Samples a quarter of a quadrant inside each of the picture's quadrants.
        expect=("blue" "red" "red" "blue")
        i=0
        for qy in 1 3; do
            for qx in 1 3; do
                x=$((px + pw * qx / 4)) y=$((py + ph * qy / 4))
                got=$(colour_at "$shot" "$x" "$y")
                [ "$got" = "${expect[$i]}" ] || {
                    echo "${sw}x${sh} $shot: ($x, $y) is $got, not ${expect[$i]}"; exit 1; }
                i=$((i + 1))
            done
        done
        # The picture reaches the screen's bottom-right corner of its rectangle.
        got=$(colour_at "$shot" $((px + pw - 2)) $((py + ph - 2)))
        [ "$got" = blue ] || { echo "${sw}x${sh} $shot: the picture is cut ($got at its corner)"; exit 1; }
        if [ "$px" -gt 0 ]; then
            got=$(colour_at "$shot" $((px / 2)) $((sh / 2)))
            [ "$got" = black ] || { echo "${sw}x${sh} $shot: no side bar ($got)"; exit 1; }
        fi
    done
done
echo "full screen without a window manager fills the screen, before and after Alt+Enter"
