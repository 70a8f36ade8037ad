# Shared steps for the scripts on real desktops (gnome.sh, kde.sh): the Wayland scripts' library
# with what differs where the test cannot arrange windows itself. Each desktop script defines
# windows [PID] (as wayland_lib.sh's, in layout coordinates), pointer_at X Y in device pixels,
# pointer_position (device pixels), click, key_down NAME, key_up NAME and shot NAME.
# shellcheck shell=bash
source "$E2E_BIN/wayland_lib.sh"
SCALE=$DESKTOP_SCALE
export XDG_RUNTIME_DIR XDG_SESSION_TYPE=wayland
XDG_RUNTIME_DIR=$(mktemp -d /tmp/hueloom-desk-run.XXXXXX)
unset DISPLAY WAYLAND_DISPLAY
# The compositors render with Mesa, which keeps compiled shaders in the user's cache as it goes.
export MESA_SHADER_CACHE_DISABLE=true

# The program first, then the desktop; a compositor slow to go on TERM is killed.
end_session() {
    end_all
    local p
    for _ in $(seq 40); do
        for p in "${bg_pids[@]}"; do kill -0 "$p" 2> /dev/null && break; p=""; done
        [ -z "$p" ] && return 0
        sleep 0.05
    done
    for p in "${bg_pids[@]}"; do kill -KILL "$p" 2> /dev/null || true; done
}
trap end_session EXIT

# The gradient over the whole screen, full-screen: device pixel (x, y) of the screen is its (x, y).
start_gradient() {
    "$E2E_BIN/gradient_window" full-screen > "$E2E_DIR/gradient.log" 2>&1 &
    bg_pids+=($!)
    GRADIENT_PID=$!
    for _ in $(seq 200); do
        [ -n "$(windows "$GRADIENT_PID" | awk -F'\t' '$3 == 1')" ] && return 0
        sleep 0.05
    done
    windows "$GRADIENT_PID" >&2
    fail "the gradient did not go full-screen"
}

# The gradient, then the program with an all-white palette over it where the desktop puts it; sets
# PICK_X PICK_Y, a device pixel with room for the picks beside and below it that the program's
# window leaves uncovered.
start_gradient_and_app() {
    start_gradient
    # The program as installed (run.sh installs it into the session's folder): its settings and
    # palette beside it, its desktop entry naming it.
    APP_DIR=$(dirname "$HUELOOM_BIN")
    mkdir -p "$APP_DIR"
    write_palette "$APP_DIR/hueloom.hlm" 16777215
    start_app "$APP_DIR"
    PICKED=16777215
    for _ in $(seq 100); do [ "$WW" -gt 0 ] && break; sleep 0.05; wait_window '^Hueloom'; done
    # A window started from a script, not from the desktop's launcher, has no claim on the keyboard
    # (focus-stealing prevention): a click on its title bar gives it, as a user would.
    if ! main_window_focused; then
        pointer_at $(((WX + WW / 2) * SCALE)).5 $(((WY + 8) * SCALE)).5
        click
        wait_main_window_focused || { windows >&2; other_windows >&2; shot focus; fail "a click on the title bar left the keyboard elsewhere"; }
    fi
    local x y
    for corner in "101 61" "1001 61" "101 801" "1001 801"; do
        read -r x y <<< "$corner"
        # 40 x 40 points from the corner stay clear of the window's frame.
        if [ "$((WX > x + 40 || WX + WW < x || WY > y + 40 || WY + WH < y))" = 1 ]; then
            PICK_X=$((x * SCALE)); PICK_Y=$((y * SCALE))
            echo "main window at $WX,$WY ${WW}x$WH; picks from device pixel $PICK_X,$PICK_Y"
            return 0
        fi
    done
    fail "the main window at $WX,$WY ${WW}x$WH leaves no corner free"
}

# The desktop's input, from a helper that takes one command a line and answers each (ready first).
start_input() { # helper command
    coproc INPUT { exec "$@" 2> "$E2E_DIR/input.log"; }
    bg_pids+=("$INPUT_PID")
    local answer=""
    read -r -t 20 answer <&"${INPUT[0]}" || true
    [ "$answer" = ready ] || { cat "$E2E_DIR/input.log" >&2; fail "the desktop took no input from $1"; }
}
send_input() {
    local answer=""
    echo "$*" >&"${INPUT[1]}"
    read -r -t 10 answer <&"${INPUT[0]}" || true
    [ "$answer" = ok ] || fail "input '$*' answered '$answer'"
}

# Keys by Linux input event code, as both desktops take them: key_down and key_up are each desktop's.
key_code() {
    case $1 in
    Escape) echo 1 ;; Tab) echo 15 ;; Return) echo 28 ;; Control) echo 29 ;; space) echo 57 ;;
    s) echo 31 ;; t) echo 20 ;; y) echo 21 ;; n) echo 49 ;;
    Up) echo 103 ;; Left) echo 105 ;; Right) echo 106 ;; Down) echo 108 ;;
    *) fail "no key code for $1" ;;
    esac
}
key() { key_down "$1"; key_up "$1"; }
ctrl_key() { key_down Control; sleep 0.05; key "$1"; key_up Control; }

# Moves the pointer in small steps, as a hand does, each to the middle of a device pixel.
glide_to() { glide_steps 0.5 "$@"; } # x0 y0 x1 y1 (device pixels)

# Brings the pick's place to device pixel X Y over the capture: the pointer to the pixel's middle.
# A desktop whose pointer stays at whole points overrides it.
aim() { pointer_at "$1.5" "$2.5"; }

main_window_focused() { [ -n "$(windows | awk -F'\t' '$1 ~ /^Hueloom - / && $4 == 1')" ]; }
wait_main_window_focused() {
    for _ in $(seq 60); do main_window_focused && return 0; sleep 0.05; done
    return 1
}

wait_capture() {
    for _ in $(seq 200); do [ -n "$(fullscreen_window)" ] && return 0; sleep 0.05; done
    windows >&2
    shot no-capture
    fail "the capture window did not appear"
}
