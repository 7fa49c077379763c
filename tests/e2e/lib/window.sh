# Sourced by the window tests' driver scripts, which run on an X server of
# their own (xvfb-private beside this file):
#   start_window_manager  starts $E2E_WINDOW_MANAGER (a command line) in the
#                         background when it is set: the tests pass with a
#                         window manager as well as without one (the default).
#   wait_for_window PID   sets wid to the game's window (named TORIVELA),
#                         waiting up to 30 s (a sanitizer build beside other
#                         tests starts slowly); when none appears it says so,
#                         stops PID and exits 1.
wait_for_window() {
    local pid=$1
    wid=
    for _ in $(seq 300); do
        wid=$(xdotool search --name '^TORIVELA$' 2>/dev/null | head -1 || true)
        [ -n "$wid" ] && return 0
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        echo "no window appeared; the windows there are:"
        xwininfo -root -tree 2>&1 | grep -v '^ *$' | head -20
        kill "$pid"
    else
        echo "no window appeared: the game ended first"
    fi
    exit 1
}

#   dismiss_message_box PID   waits up to 20 s for the game's message box (a
#                             window named TORIVELA without the game window's
#                             class) and presses Return in it; sets box_shown
#                             to 1 when it did, 0 when PID ended without
#                             showing one (an X server without the fonts
#                             SDL's message box needs).
dismiss_message_box() {
    local pid=$1 box
    box_shown=0
    for _ in $(seq 200); do
        box=$(xwininfo -root -tree 2>/dev/null |
            sed -n 's/^ *\(0x[0-9a-f]*\) "TORIVELA": ().*/\1/p' | head -1)
        if [ -n "$box" ]; then
            xdotool windowfocus --sync "$box" key Return
            box_shown=1
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.1
    done
    echo "no message box appeared, and the game did not end"
    kill "$pid"
    exit 1
}

#   message_box_fonts   succeeds when the X server has a font SDL's message
#                       box can draw with.
message_box_fonts() {
    [ -n "$(xlsfonts -fn '-*-*-medium-r-normal--*-120-*-*-*-*-*-*' 2>/dev/null | head -1)" ]
}

start_window_manager() {
    [ -n "${E2E_WINDOW_MANAGER:-}" ] || return 0
    $E2E_WINDOW_MANAGER >/dev/null 2>&1 &
    sleep 0.5
}
