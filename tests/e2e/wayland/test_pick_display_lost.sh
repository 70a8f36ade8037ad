#!/usr/bin/env bash
# hueloom --pick whose compositor is killed while the capture is up: the pick ends with 2 and the
# reason on standard error, never with Esc's 1, so a script can tell the two apart.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal
start_gradient

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
pointer_at 300 300
( cd "$APP_DIR" && exec ./hueloom --pick > "$E2E_DIR/stdout" 2> "$E2E_DIR/stderr" ) &
APP_PID=$!
wait_capture
kill -KILL "$SWAY_PID"
status=0
for _ in $(seq 200); do kill -0 "$APP_PID" 2> /dev/null || break; sleep 0.05; done
kill -0 "$APP_PID" 2> /dev/null && fail "--pick still runs 10 s after the compositor was killed"
wait "$APP_PID" || status=$?
APP_PID=""
[ "$status" -eq 2 ] || fail "--pick ended with $status when the compositor was killed: $(cat "$E2E_DIR/stderr")"
grep -q "ディスプレイとの接続が切れました" "$E2E_DIR/stderr" ||
    fail "no reason on standard error: $(cat "$E2E_DIR/stderr")"
[ ! -s "$E2E_DIR/stdout" ] || fail "printed '$(cat "$E2E_DIR/stdout")'"
echo "compositor killed: status 2, $(grep -o 'hueloom: .*' "$E2E_DIR/stderr")"
echo "PASS"
