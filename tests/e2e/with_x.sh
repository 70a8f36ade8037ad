#!/usr/bin/env bash
# Runs one end-to-end script against a private Xvfb display with openbox as the window manager.
# Usage: with_x.sh SCRIPT HUELOOM_BINARY
set -euo pipefail
script=$1
export HUELOOM_BIN=$2
export E2E_DIR=${E2E_DIR:-$(mktemp -d /tmp/hueloom-e2e.XXXXXX)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export E2E_LIB=$here/lib.sh

# A display of our own: several scripts (and developers) run at once, so pick a free number and
# make sure the server we started is the one answering.
xvfb_pid=""
for _ in $(seq 20); do
    n=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp > "$E2E_DIR/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$xvfb_pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=:$n
        break
    fi
    xvfb_pid=""
done
[ -n "$xvfb_pid" ] || { echo "no X server could be started" >&2; cat "$E2E_DIR/xvfb.log" >&2; exit 1; }
openbox --sm-disable > "$E2E_DIR/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
sleep 0.3 # let the window manager finish starting before the first window maps
cleanup() {
    kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true
    for _ in $(seq 40); do kill -0 "$xvfb_pid" 2>/dev/null || return 0; sleep 0.05; done
    kill -9 "$wm_pid" "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
bash "$script"
