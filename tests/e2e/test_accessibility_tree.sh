#!/usr/bin/env bash
# What a screen reader meets, read over AT-SPI inside a D-Bus session of the test's own: the grid
# as a table of named cells, the focus following the arrow keys, Japanese names on every control,
# the eyedropper's window and Qt's own texts in Japanese.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${HUELOOM_A11Y_SESSION:-}" ]; then
    export HUELOOM_A11Y_SESSION=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$E2E_DIR/at-spi.log" 2>&1 &
bus_pid=$!
trap '{ [ -z "${APP_PID:-}" ] || kill "$APP_PID"; kill "$bus_pid"; } 2>/dev/null || true' EXIT
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 NO_AT_BRIDGE=0
# The desktop's language is English: the program's own texts and Qt's must be Japanese regardless.
export LANG=C.UTF-8 LC_ALL=C.UTF-8 LANGUAGE=en
check() { /usr/bin/python3 "$here/atspi_tree.py" "$APP_PID" "$@"; }

# A known palette: cell (row r, column c) is red 5c, green 25r, blue 128; the first cell black, the
# second white.
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
{
    echo "[SelectColor]"
    for c in $(seq 0 49); do
        for r in $(seq 0 9); do
            n=$((c * 10 + r + 1))
            v=$(((c * 5 & 255) + 256 * (r * 25 & 255) + 65536 * 128))
            [ "$n" -eq 1 ] && v=0
            [ "$n" -eq 2 ] && v=16777215
            printf 'SC_%03d=%d\n' "$n" "$v"
        done
    done
} > "$APP_DIR/hueloom.hlm"
start_app "$APP_DIR"
xdotool windowactivate --sync "$WID"

check grid names || fail "the tree of the main window"
check "focus=$WID" || fail "the focus after Right, Right"

# The HTML box's own context menu (Qt's texts).
xdotool key --delay 100 Tab
sleep 0.3
check qttexts || fail "the text box's context menu"
shot context_menu
xdotool key Escape
sleep 0.3

# The eyedropper's window and the magnifier's readings, then Esc ends the pick.
xdotool key ctrl+t
sleep 1
xdotool mousemove 301 201
sleep 0.2
xdotool mousemove 300 200
sleep 0.5
check capture=300,200 || fail "the eyedropper window"
xdotool key Escape
sleep 0.5
close_app
