# Sourced by the display wrappers. start_window_manager LOG starts openbox on $DISPLAY, sets WM_PID
# and returns once openbox announces what it supports (xdotool's window activation asks for
# _NET_ACTIVE_WINDOW). Now and then, with many displays coming and going on one machine, openbox
# cannot open a display that already answers other clients; a start that dies is tried again, and
# one that never comes up fails the run here instead of leaving the script without a window
# manager (no Alt+F4, no activation).
start_window_manager() {
    local log=$1 attempt
    for attempt in 1 2 3; do
        openbox --sm-disable >> "$log" 2>&1 &
        WM_PID=$!
        for _ in $(seq 200); do
            kill -0 "$WM_PID" 2>/dev/null || break
            if [[ $(xprop -root _NET_SUPPORTED 2>/dev/null) == *_NET_ACTIVE_WINDOW* ]]; then
                sleep 0.3 # let it finish starting before the first window maps
                return 0
            fi
            sleep 0.05
        done
        kill "$WM_PID" 2>/dev/null || true
        wait "$WM_PID" 2>/dev/null || true
        if xdpyinfo > /dev/null 2>&1; then server="answers"; else server="does not answer"; fi
        echo "openbox start $attempt on $DISPLAY failed; the server $server" >> "$log"
    done
    WM_PID=""
    echo "no window manager could be started on $DISPLAY:" >&2
    cat "$log" >&2
    return 1
}
