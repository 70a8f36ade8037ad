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
        WID=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom' 2>/dev/null | head -n1 || true)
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
        FOUND=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -n1 || true)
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

# Presses Alt+F4 on the main window, as the user would (the window manager turns it into the close
# box's message), until CONDITION (a command polled every 50 ms) holds. On a loaded machine a key now
# and then reaches the screen before the window manager has given the window the keyboard; a user
# would press it again, and so does this, saying so, while CONDITION has not held 5 s after a press.
# Fails after three presses.
press_close_until() { # condition complaint
    local attempt active
    for attempt in 1 2 3; do
        xdotool windowactivate --sync "$WID" 2>/dev/null || true
        xdotool key alt+F4
        for _ in $(seq 100); do
            "$1" && return 0
            sleep 0.05
        done
        active=$(xdotool getactivewindow 2>/dev/null || true)
        echo "Alt+F4 $attempt $2 (the window manager's active window was ${active:-none}, the program's $WID)"
    done
    fail "Alt+F4 three times: each $2"
}

window_closed() {
    ! kill -0 "$APP_PID" 2>/dev/null || ! xwininfo -id "$WID" 2>/dev/null | grep -q 'Map State: IsViewable'
}
# The program's question box (titled just "Hueloom") is up; sets BOX.
question_shown() {
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended without asking"
    BOX=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom$' 2>/dev/null | head -n1 || true)
    [ -n "$BOX" ]
}

# Closes the window and waits for the program to end.
close_app() {
    press_close_until window_closed "left the window open"
    wait_exit
}

# Asks the window to close and waits for its question; sets BOX.
close_asking() { press_close_until question_shown "brought no question"; }

# The program saves its settings as it closes, and a busy disk may hold that up for seconds.
wait_exit() {
    for _ in $(seq 400); do kill -0 "$APP_PID" 2>/dev/null || return 0; sleep 0.05; done
    fail "program did not exit"
}

# Number of pixels of exactly colour RRGGBB inside a rectangle of a screenshot.
count_colour() { # png x y w h RRGGBB
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

# Finds the palette grid of the window at X Y (from client_geometry): its sunken border in a white
# column of cells, then the row lines below it. Sets GRID_BORDER, LINES (the ten row lines) and
# MENU_OFFSET (how far the client's controls sit below the menu bar's top).
find_grid() {
    local row_lines
    read -r GRID_BORDER row_lines < <(import -window root -crop "1x$HEIGHT+$((X + 94))+$Y" -depth 8 rgb:- |
        python3 -c '
import sys
raw = sys.stdin.buffer.read()
px = [raw[i:i + 3].hex() for i in range(0, len(raw), 3)]
top = next(y for y in range(len(px) - 1) if px[y] == px[y + 1] == "9f9f9f")
lines = [y for y in range(top + 2, len(px)) if px[y] == "c0c0c0"][:10]
print(top, ",".join(map(str, lines)))')
    IFS=, read -r -a LINES <<< "$row_lines"
    [ "${#LINES[@]}" -eq 10 ] || fail "grid not found (border $GRID_BORDER, lines $row_lines)"
    # The grid is placed 540 twips (36 pixels) below the client's top.
    MENU_OFFSET=$((GRID_BORDER - 36))
}
# Screen position of a visible cell's middle; columns are 225 twips (15 pixels) wide from the
# cells' left edge at 12 pixels.
cell_x() { echo $((X + 12 + 15 * $1 + 7)); }
cell_y() { # centre between the line above the row (or the border) and the row's own line
    local above=$((GRID_BORDER + 1))
    [ "$1" -gt 0 ] && above=${LINES[$(($1 - 1))]}
    echo $((Y + (above + 1 + ${LINES[$1]}) / 2))
}
cell_pixel() { pixel_at "$(cell_x "$1")" "$(cell_y "$2")"; }

# Ctrl+S, then waits until the palette file has been replaced and holds its 500 keys. The save puts
# a new file in the old one's place, so the file's inode tells a save that changed nothing too.
palette_stamp() { stat -c %i "$APP_DIR/hueloom.hlm" 2>/dev/null || true; }
save_palette() {
    local before
    before=$(palette_stamp)
    xdotool key ctrl+s
    for _ in $(seq 400); do
        [ "$(palette_stamp)" != "$before" ] &&
            [ "$(grep -c '^SC_' "$APP_DIR/hueloom.hlm")" -eq 500 ] && break
        sleep 0.05
    done
    [ "$(grep -c '^SC_' "$APP_DIR/hueloom.hlm")" -eq 500 ] || fail "Ctrl+S did not write 500 keys"
}
# The value of one key of a palette file.
palette_key() { sed -n "s/^$2=//p" "$1" | tr -d '\r'; }
# The key of grid cell (col, row) in a palette file, and a check of what the program's saved
# palette ($APP_DIR/hueloom.hlm) holds there.
cell_key() { printf 'SC_%03d' $((10 * $1 + $2 + 1)); }
expect_cell() { # col row value what
    local have
    have=$(palette_key "$APP_DIR/hueloom.hlm" "$(cell_key "$1" "$2")")
    [ "$have" = "$3" ] || fail "$4: cell $1,$2 holds $have, want $3"
}

# Starts the program on the palette already written to $APP_DIR/hueloom.hlm (kept as original.hlm)
# and finds its grid; cell 0,0 of that palette must be red.
start_on_palette() {
    cp "$APP_DIR/hueloom.hlm" "$E2E_DIR/original.hlm"
    start_app "$APP_DIR"
    client_geometry "$WID"
    find_grid
    [ "$(cell_pixel 0 0)" = FF0000 ] || fail "the palette did not open: cell 0,0 shows $(cell_pixel 0 0)"
}

# File > Export with the keys, the name typed into the dialog and Return: what happens next (the
# file, a question) is the caller's to wait for.
export_with_keys() {
    xdotool windowactivate --sync "$WID"
    xdotool key alt+f
    sleep 0.3
    xdotool key e
    wait_window '^エクスポート$'
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    xdotool key Return
}
