#!/usr/bin/env bash
# Read aloud through espeak-ng into SDL's disk audio driver under Xvfb, in
# English and in Japanese: the pointer goes onto the title's STORY item, a click
# starts the story, clicks turn its pages. Music and effects are at volume 0,
# so only speech can sound. The game logs each thing it asks the voice to say,
# and each clip of samples it starts, with the output frame it came at
# (TORIVELA_SPEECH_LOG); for the title item and an unvoiced page a clip must
# start and the output sound within 44100 frames (one second of audio) of the
# request, and go on sounding past what the device had buffered before it. With the option off the output stays silent. The recorded
# input replays to the same game with the option on and off.
set -euo pipefail
e2e_lib=$(cd "$(dirname "$0")/lib" && pwd)
: "${TORIVELA:?}" "${CONTENT_DIR:?}"
for tool in Xvfb xdotool sox python3; do
    command -v "$tool" >/dev/null || { echo "$tool missing (scripts/bootstrap installs it)"; exit 1; }
done
[ -f "$CONTENT_DIR/Script.ja.tpf" ] || { echo "no content packs in $CONTENT_DIR"; exit 1; }
# scripts/bootstrap installs espeak-ng's library and its voices: without them
# this machine was not set up as the README says.
ldconfig -p | grep -q 'libespeak-ng\.so\.1 ' ||
    { echo "libespeak-ng1 missing (scripts/bootstrap installs it)"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export HOME=$work/home

cat > drive.sh <<'DRIVE'
set -eu
source "$E2E_LIB/window.sh"
# settle N SECONDS: waits SECONDS; with read aloud on, also until N things have
# been said, a clip has started after the last of them and the output has run
# 1.5 s of audio past it (up to 60 s), so a busy machine that runs the game
# slowly still gives each piece of speech its time before the next input.
settle() {
    sleep "$2"
    [ "$READ" = 1 ] || return 0
    for _ in $(seq 600); do
        awk -F'\t' -v n="$1" -v out="$(( $(stat -c %s "$RUN.raw" 2>/dev/null || echo 0) / 4 ))" '
            $2 != "play" { if (++said == n) at = $1 }
            $2 == "play" && said >= n { played = 1 }
            END { exit !(said >= n && played && out >= at + 66150) }' "$LOG" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "$RUN: waited in vain for the ${1}th words to be said and sound"
    kill "$pid"
    exit 1
}
"$TORIVELA" --window --seed 5 --data-dir "$CONTENT_DIR" --config "$RUN.ini" --language "$LANG_CODE" \
    --music-volume 0 --effects-volume 0 --frames 9000 --record "$RUN.rec" \
    --dump-state "$RUN.json" 2>"$RUN.err" &
pid=$!
wait_for_window $pid
xdotool windowfocus --sync "$wid" 2>/dev/null || true
settle 1 3   # the title fades in and its description is said
xdotool mousemove --window "$wid" 320 330
settle 2 2.5 # "Story"
xdotool click 1
settle 3 5   # the island's picture and its description
xdotool mousemove --window "$wid" 320 380 click 1
settle 4 3   # the first page, read aloud
xdotool click 1
settle 5 2   # the second page
xdotool key Escape
wait $pid
DRIVE

# run NAME LANGUAGE READ_ALOUD
run() {
    printf 'read_aloud = %s\n' "$3" > "$1.ini"
    E2E_LIB="$e2e_lib" TORIVELA="$TORIVELA" CONTENT_DIR="$CONTENT_DIR" RUN="$1" LANG_CODE="$2" \
        READ="$3" LOG="$work/$1.log" \
        TORIVELA_SPEECH=espeak TORIVELA_SPEECH_LOG="$work/$1.log" \
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/$1.raw" \
        timeout 240 "$e2e_lib/xvfb-private" -s "-screen 0 1024x768x24" bash drive.sh ||
        { cat "$1.err"; echo "$1: the game did not run"; exit 1; }
    [ -s "$1.raw" ] || { cat "$1.err"; echo "$1: the disk driver wrote nothing"; exit 1; }
    if grep -q "read aloud is unavailable" "$1.err"; then
        cat "$1.err"
        echo "$1: espeak-ng cannot speak (scripts/bootstrap installs libespeak-ng1 and espeak-ng-data)"
        exit 1
    fi
}

# check NAME TITLE_ITEM PAGE_WORDS: prints the delays in output frames.
check() {
    python3 - "$1.raw" "$1.log" "$2" "$3" <<'PY'
import array, sys
raw, log, item, page = sys.argv[1:]
samples = array.array("h")
with open(raw, "rb") as f:
    samples.frombytes(f.read())
frames = len(samples) // 2
said, plays = [], []
for line in open(log, encoding="utf-8"):
    at, kind, text = line.rstrip("\n").split("\t", 2)
    (plays if kind == "play" else said).append((int(at), text))
if not said:
    sys.exit(f"{raw}: nothing was said")
def loud(start, end):
    return any(abs(samples[i]) > 300 for i in range(start * 2, min(end, frames) * 2))
found = {}
for n, (at, text) in enumerate(said):
    for what, words in (("title item", item), ("page", page)):
        if not (text == words or (what == "page" and words in text)):
            continue
        end = said[n + 1][0] if n + 1 < len(said) else frames
        if end - at < 44100:
            sys.exit(f"{raw}: '{text}' was cut off after {end - at} frames by the next words")
        started = [p for p, _ in plays if at <= p < end]
        if not started or started[0] - at >= 44100:
            sys.exit(f"{raw}: '{text}' (asked at frame {at}) did not start within 44100 frames")
        start = started[0]
        first = next((i for i in range(start, min(end, at + 44100)) if loud(i, i + 1)), None)
        if first is None:
            sys.exit(f"{raw}: no sound within 44100 frames of '{text}' (asked at frame {at})")
        # Well past what the device had taken in before (a few thousand frames),
        # the sound is the new clip's.
        if not loud(start + 8192, start + 8192 + 22050):
            sys.exit(f"{raw}: '{text}' started at frame {start} but made no sound")
        found[what] = first - at
for what in ("title item", "page"):
    if what not in found:
        sys.exit(f"{raw}: the {what} was never said: {[t for _, t in said]}")
print(f"title item after {found['title item']} frames, page after {found['page']} frames")
PY
}

run en en 1
en=$(check en "Story" "Every summer its people light the Festival Star") || { echo "$en"; cat en.err; exit 1; }
run ja ja 1
ja=$(check ja "ストーリー" "毎年夏になると") || { echo "$ja"; cat ja.err; exit 1; }

run off en 0
[ ! -s off.log ] || { cat off.log; echo "words were said with read aloud off"; exit 1; }
peak=$(sox -t raw -r 44100 -e signed-integer -b 16 -c 2 off.raw -n stat 2>&1 |
    sed -n 's/^Maximum amplitude: *//p')
awk -v p="$peak" 'BEGIN { exit !(p == 0) }' || { echo "sound with read aloud off (peak $peak)"; exit 1; }

# Speech changes nothing in the game: no trace in the recording, and its
# replay ends in the same state with the option on and off.
grep -q read_aloud en.rec && { echo "the recording holds the read aloud setting"; exit 1; }
frames=$(grep -c . en.rec || true)
for flag in 0 1; do
    printf 'read_aloud = %s\n' "$flag" > replay$flag.ini
    TORIVELA_SPEECH=espeak "$TORIVELA" --headless --seed 5 --data-dir "$CONTENT_DIR" --config replay$flag.ini \
        --frames "$frames" --replay en.rec --dump-state replay$flag.json 2>/dev/null
done
cmp -s replay0.json replay1.json || { diff replay0.json replay1.json | head; echo "replays differ"; exit 1; }
echo "English: $en; Japanese: $ja; silent when off; replays agree"
