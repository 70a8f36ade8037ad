#!/usr/bin/env bash
# Two copies of the program on one palette file: the copy that saves second is asked before it
# replaces what the first saved, and Esc (Cancel) keeps the first copy's file; a copy saving over
# its own last save asks nothing.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
printf '[SelectColor]\nSC_001=255\n' > "$APP_DIR/hueloom.hlm"

start_app "$APP_DIR"
A_PID=$APP_PID A_WID=$WID
# The second copy from the same folder (the program file is already there, and running).
( cd "$APP_DIR" && exec ./hueloom > "$APP_DIR/stdout2.log" 2>&1 ) &
B_PID=$!
trap 'kill "$A_PID" "$B_PID" 2>/dev/null || true' EXIT
B_WID=""
for _ in $(seq 600); do
    B_WID=$(xdotool search --all --onlyvisible --pid "$B_PID" --name '^Hueloom - ' 2>/dev/null | head -n1 || true)
    [ -n "$B_WID" ] && break
    sleep 0.05
done
[ -n "$B_WID" ] || fail "the second copy's window did not appear"
sleep 0.5

# The first copy saves: its file, no question.
xdotool windowactivate --sync "$A_WID"
save_palette
first=$(md5sum < "$APP_DIR/hueloom.hlm")

# The second copy saves: asked; Esc cancels and the first copy's palette stays.
APP_PID=$B_PID
xdotool windowactivate --sync "$B_WID"
xdotool key ctrl+s
# (--all: the window of that copy with that title, not any window of either.)
box_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Hueloom$' 2>/dev/null | head -n1; }
BOX=""
for _ in $(seq 100); do BOX=$(box_of "$B_PID" || true); [ -n "$BOX" ] && break; sleep 0.05; done
[ -n "$BOX" ] || { shot no-question; fail "the second copy saved over the first copy's save without asking"; }
shot question
xdotool windowactivate --sync "$BOX" key Escape
for _ in $(seq 100); do [ -z "$(box_of "$B_PID" || true)" ] && break; sleep 0.05; done
[ "$(md5sum < "$APP_DIR/hueloom.hlm")" = "$first" ] || fail "the second copy replaced the first copy's save"

# The first copy saves over its own save: nothing to ask.
APP_PID=$A_PID
xdotool windowactivate --sync "$A_WID"
xdotool key ctrl+s
sleep 1
if [ -n "$(box_of "$A_PID" || true)" ]; then
    shot unexpected
    fail "a copy saving over its own file was asked"
fi
[ "$(grep -c '^SC_' "$APP_DIR/hueloom.hlm")" -eq 500 ] || fail "the palette is not whole"

for pid_wid in "$A_PID:$A_WID" "$B_PID:$B_WID"; do
    APP_PID=${pid_wid%%:*} WID=${pid_wid##*:}
    close_app
done
echo "PASS"
