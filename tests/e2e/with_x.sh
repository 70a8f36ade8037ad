#!/usr/bin/env bash
# Runs one end-to-end script against a private Xvfb display with openbox as the window manager.
# Usage: with_x.sh SCRIPT HUELOOM_BINARY  (XVFB_SCREEN=WxHxD sets the screen, 1280x1024x24 by default;
# XVFB_SCREENS="WxHxD WxHxD ..." makes one X screen of each, and XVFB_USE_SCREEN=N runs the script and
# its window manager on screen N of them)
set -euo pipefail
script=$1
export HUELOOM_BIN=$2
own_dir=""
if [ -z "${E2E_DIR:-}" ]; then E2E_DIR=$(mktemp -d /tmp/hueloom-e2e.XXXXXX); own_dir=$E2E_DIR; fi
export E2E_DIR
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export E2E_LIB=$here/lib.sh

# A display of our own: several scripts (and developers) run at once. The server picks a free
# number itself and writes it to a file once it accepts clients, so two scripts starting together
# can never share a display.
display_file=$E2E_DIR/display
: > "$display_file"
screens=()
for size in ${XVFB_SCREENS:-${XVFB_SCREEN:-1280x1024x24}}; do screens+=(-screen "$((${#screens[@]} / 3))" "$size"); done
Xvfb -displayfd 3 "${screens[@]}" -dpi 96 -nolisten tcp 3> "$display_file" > "$E2E_DIR/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do
    grep -q '^[0-9][0-9]*$' "$display_file" 2>/dev/null && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
grep -q '^[0-9][0-9]*$' "$display_file" 2>/dev/null ||
    { echo "no X server could be started" >&2; cat "$E2E_DIR/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(cat "$display_file")${XVFB_USE_SCREEN:+.$XVFB_USE_SCREEN}
wm_pid=""
cleanup() {
    [ -z "$wm_pid" ] || kill "$wm_pid" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$xvfb_pid" 2>/dev/null || return 0; sleep 0.05; done
    kill -9 "$wm_pid" "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
source "$here/window_manager.sh"
start_window_manager "$E2E_DIR/openbox.log"
wm_pid=$WM_PID
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
# A passing run leaves nothing behind; a failing one keeps its screenshots and logs to look at.
status=0
bash "$script" || status=$?
if [ "$status" -eq 0 ] && [ -n "$own_dir" ]; then
    cleanup
    rm -rf "$own_dir"
else
    echo "screenshots and logs kept in $E2E_DIR" >&2
fi
exit "$status"
