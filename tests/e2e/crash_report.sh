#!/usr/bin/env bash
# Crash reports and session recordings: the bot's endless battle is killed
# with SIGSEGV mid-battle, then aborts from inside the game; each time the
# report has every line, its replay command with --dump-state reaches the
# state the same game had at that frame, the score is kept, the next start
# tells of the report once, and the sessions folder keeps five sessions.
set -euo pipefail
: "${TORIVELA:?}" "${TVTOOL:?}"
source "$(dirname "$0")/lib/endless_data.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
make_endless_data data
export HOME=$work/home XDG_STATE_HOME=$work/state
unset XDG_DATA_HOME
state=$XDG_STATE_HOME/torivela
game=("$TORIVELA" --headless --autoplay --seed 7 --menu-item 1 --data-dir data)
fail() { echo "FAIL: $*"; exit 1; }
field() { sed -n "s/^$1: \([-0-9]*\).*/\1/p" "$2"; }
json() { sed -n "s/.*\"$1\": \([-0-9]*\).*/\1/p" "$2"; }

# check_report SIGNAL: the newest report names the signal and holds every
# line; its replay reaches the frame, and the whole state there is what a
# fresh run of the same game has at that frame.
check_report() {
    local signal=$1 report
    report=$(ls "$state"/crashes/crash-*.txt | tail -1)
    for key in version signal frame score scene replay backtrace; do
        grep -q "^$key:" "$report" || fail "$report has no $key: line"
    done
    grep -q "^signal: [0-9]* $signal\$" "$report" || fail "$report does not name $signal"
    grep -q "^scene: 4 stage\$" "$report" || fail "$report: not in a battle"
    [ "$(sed -n '/^backtrace:/,$p' "$report" | wc -l)" -ge 3 ] || fail "$report: no backtrace"
    local frame score command
    frame=$(field frame "$report")
    score=$(field score "$report")
    command=$(sed -n 's/^replay: //p' "$report")
    [[ $command == *" --frames $frame" ]] || fail "replay command does not stop at frame $frame"
    eval "$command --dump-state replayed.json" 2>/dev/null
    [ "$(json frame replayed.json)" = "$frame" ] || fail "the replay ended at another frame"
    [ "$(json score replayed.json)" = "$score" ] || fail "the replay scored $(json score replayed.json), not $score"
    HOME=$work/fresh XDG_STATE_HOME=$work/fresh "${game[@]}" --no-record --frames "$frame" --dump-state fresh.json 2>/dev/null
    diff <(grep -v highScore fresh.json) <(grep -v highScore replayed.json) ||
        fail "the replay's state differs from the game's at frame $frame"
    echo "$signal: frame $frame, score $score, replayed to the same state"
}

# SIGSEGV sent mid-battle: once the session on the disk holds 3000 frames
# (the battle starts near frame 1000), however fast this build runs.
"${game[@]}" --frames 10000000 2>segv.err &
pid=$!
for _ in $(seq 600); do
    recorded=$({ cat "$state"/sessions/session-*.rec 2>/dev/null || true; } | wc -l)
    [ "$recorded" -gt 3000 ] && break
    sleep 0.1
done
[ "$recorded" -gt 3000 ] || { kill "$pid"; fail "the session did not reach frame 3000 in 60 s"; }
kill -SEGV "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = $((128 + 11)) ] || fail "the game ended with $status, not by SIGSEGV"
grep -q "crashed (SIGSEGV); the report is $state/crashes/crash-" segv.err || fail "no word on stderr"
check_report SIGSEGV
# The score reached before the crash is kept (a clean home: the high score
# is the run's score).
score_file=$HOME/.local/share/torivela/Score.dat
[ -f "$score_file" ] || fail "no Score.dat after the crash"
kept=$(od -An -tu4 "$score_file" | tr -d ' ')
[ "$kept" -ge "$(field score "$(ls "$state"/crashes/crash-*.txt | tail -1)")" ] ||
    fail "Score.dat holds $kept, less than the report's score"

# The next start tells of the report once; the one after it says nothing.
"$TORIVELA" --headless --frames 5 --data-dir data 2>start1.err
"$TORIVELA" --headless --frames 5 --data-dir data 2>start2.err
grep -q "the last session crashed; its report is $state/crashes/crash-.*\.txt" start1.err ||
    fail "the next start did not tell of the report"
! grep -q "crashed" start2.err || fail "the report was told twice"

# SIGABRT from inside the game, at a frame of the test's choosing.
sleep 1 # a report of its own (names are by the second)
status=0
TORIVELA_ABORT_AT_FRAME=2500 "${game[@]}" --frames 5000 2>/dev/null || status=$?
[ "$status" = $((128 + 6)) ] || fail "the game ended with $status, not by SIGABRT"
[ "$(ls "$state"/crashes/crash-*.txt | wc -l)" = 2 ] || fail "expected two reports"
check_report SIGABRT
[ "$(field frame "$(ls "$state"/crashes/crash-*.txt | tail -1)")" = 2500 ] ||
    fail "the abort at frame 2500 was reported at another frame"

# The sessions folder keeps the last five; a replay records nothing.
for n in 1 2 3 4 5 6; do "$TORIVELA" --headless --frames 3 --seed "$n" --data-dir data 2>/dev/null; done
sessions=("$state"/sessions/session-*.rec)
[ "${#sessions[@]}" = 5 ] || fail "${#sessions[@]} sessions kept, not five"
head -1 "${sessions[4]}" | grep -q -- "--seed 6\$" || fail "the newest session is not the last run's"
[ "$(grep -vc '^#' "${sessions[4]}")" = 3 ] || fail "the last session does not hold its 3 frames"
"$TORIVELA" --headless --frames 3 --replay "${sessions[4]}" --data-dir data 2>/dev/null
[ "$(ls "$state"/sessions | wc -l)" = 5 ] || fail "a replay recorded a session"
# Reports keep their recordings when the sessions they came from are gone.
for report in "$state"/crashes/crash-*.txt; do
    [ -s "${report%.txt}.rec" ] || fail "$report lost its recording"
done
echo "sessions: five kept; crash reports replay"
