#!/usr/bin/env bash
# Runs one end-to-end script against a private Xvfb display with openbox as the window manager.
# Usage: with_x.sh SCRIPT HUELOOM_BINARY
set -euo pipefail
script=$1
export HUELOOM_BIN=$2
export E2E_DIR=${E2E_DIR:-$(mktemp -d /tmp/hueloom-e2e.XXXXXX)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export E2E_LIB=$here/lib.sh

exec 3> "$E2E_DIR/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp > "$E2E_DIR/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$E2E_DIR/displayfd" ] && break; sleep 0.05; done
export DISPLAY=:$(head -n1 "$E2E_DIR/displayfd")
openbox --sm-disable > "$E2E_DIR/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.05; done
cleanup() { kill "$wm_pid" "$xvfb_pid" 2>/dev/null || true; wait 2>/dev/null || true; }
trap cleanup EXIT
unset QT_QPA_PLATFORM
export QT_QPA_PLATFORM=xcb
bash "$script"
