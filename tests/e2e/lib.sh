# Shared steps for the end-to-end scripts: start a copy of the program in its own folder,
# find its window, read pixels and files.
# shellcheck shell=bash
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
# A program a script started must not outlive it.
trap '[ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true' EXIT

# Copies the program into a fresh folder (its settings and palette live beside it) and starts it.
# Sets APP_DIR, APP_PID and WID.
start_app() {
    APP_DIR=${1:-$E2E_DIR/app}
    mkdir -p "$APP_DIR"
    cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
    ( cd "$APP_DIR" && exec ./hueloom > "$APP_DIR/stdout.log" 2>&1 ) &
    APP_PID=$!
    WID=""
    for _ in $(seq 600); do # a loaded machine may take a while to map the first window
        WID=$(xdotool search --onlyvisible --pid "$APP_PID" --name '^Hueloom' 2>/dev/null | head -n1 || true)
        [ -n "$WID" ] && break
        kill -0 "$APP_PID" 2>/dev/null || { cat "$APP_DIR/stdout.log" >&2; fail "the program ended at start-up"; }
        sleep 0.05
    done
    [ -n "$WID" ] || { xwininfo -root -tree | grep -i hueloom >&2; fail "main window did not appear"; }
    sleep 0.5
}

# Client-area geometry of a window from the X server (xdotool's own geometry is off by the
# frame under a reparenting window manager): sets X Y WIDTH HEIGHT.
client_geometry() {
    local info
    info=$(xwininfo -id "$1")
    X=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
    Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
    WIDTH=$(sed -n 's/^ *Width: *//p' <<< "$info")
    HEIGHT=$(sed -n 's/^ *Height: *//p' <<< "$info")
}

# Outer frame geometry of a window: sets FX FY FW FH (pixels, frame included).
frame_geometry() {
    local wid=$1
    client_geometry "$wid"
    local ext l r t b
    ext=$(xprop -id "$wid" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<< "${ext:-0,0,0,0}"
    FX=$((X - l)); FY=$((Y - t)); FW=$((WIDTH + l + r)); FH=$((HEIGHT + t + b))
}

# The colour of one screen pixel as RRGGBB.
pixel_at() {
    import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1
}

# Waits for a visible window of the program whose title matches $1; sets FOUND.
wait_window() {
    FOUND=""
    for _ in $(seq 100); do
        FOUND=$(xdotool search --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$FOUND" ] && return 0
        sleep 0.05
    done
    fail "no window titled '$1' appeared"
}

# Waits for the program's message box (titled just "Hueloom") and sets BOX to its window.
wait_box() {
    wait_window '^Hueloom$'
    BOX=$FOUND
}

shot() { import -window root "$E2E_DIR/$1.png"; echo "screenshot: $E2E_DIR/$1.png"; }

# Closes the window as the user would (the close box's message) and waits for the program to end.
close_app() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    xdotool key alt+F4
    wait_exit
}

wait_exit() {
    for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || return 0; sleep 0.05; done
    fail "program did not exit"
}

# Number of pixels of exactly colour RRGGBB inside a rectangle of a screenshot.
count_colour() { # png x y w h RRGGBB
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
