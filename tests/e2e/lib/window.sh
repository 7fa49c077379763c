# Sourced by the window tests' driver scripts, which run under xvfb-run:
#   wait_for_window PID   sets wid to the game's window (named TORIVELA),
#                         waiting up to 10 s; when none appears it says so,
#                         stops PID and exits 1.
wait_for_window() {
    local pid=$1
    wid=
    for _ in $(seq 100); do
        wid=$(xdotool search --name '^TORIVELA$' 2>/dev/null | head -1 || true)
        [ -n "$wid" ] && return 0
        sleep 0.1
    done
    echo "no window appeared"
    kill "$pid"
    exit 1
}
