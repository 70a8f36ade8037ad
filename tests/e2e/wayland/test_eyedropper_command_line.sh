#!/usr/bin/env bash
# hueloom --eyedropper under Wayland with the real portal: the program starts, the eyedropper runs
# at once over the portal's picture, and the device pixel clicked lands in the current cell, saved
# with Ctrl+S.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal
start_gradient
sleep 0.5
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" 16777215
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
pointer_at 300 300
( cd "$APP_DIR" && exec ./hueloom --eyedropper > "$APP_DIR/stdout.log" 2>&1 ) &
APP_PID=$!
wait_capture
x=$((31 * SCALE)); y=$((27 * SCALE))
glide 300 300 "$(centre "$x")" "$(centre "$y")"
sleep 0.1
click
wait_capture_gone
PICKED=16777215
saved_pick
[ "$PICKED" = "$(gradient_value "$x" "$y")" ] || fail "--eyedropper took $PICKED, the pixel at $x,$y is $(gradient_value "$x" "$y")"
echo "PASS: --eyedropper took device pixel $x,$y into the current cell"
