#!/usr/bin/env bash
# The eyedropper under Wayland, the picture coming from the real desktop portal: Ctrl+T freezes the
# screen full-screen with the magnifier in the quarter opposite the pointer, a click over a blue
# palette cell takes that blue into the current cell, Esc ends a pick without changing anything.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal

BLUE=3366CC
BLUE_VALUE=$((0x33 + 256 * 0x66 + 65536 * 0xCC))
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" "$BLUE_VALUE"
start_app "$APP_DIR"
shot start
box=$(colour_box "$E2E_DIR/start.png" "$WX" "$WY" "$WW" "$WH" "$BLUE")
IFS='x+' read -r bw bh bx by <<< "$box"
echo "blue column: $box inside the window at $WX,$WY"
[ "$bw" -ge 10 ] && [ "$bw" -le 40 ] && [ "$bh" -ge 100 ] || fail "no blue column in the palette ($box)"
rowh=$((bh / 10))
tx=$((WX + bx + bw / 2)); ty=$((WY + by + rowh * 3 + rowh / 2))
wx=$((WX + bx - bw / 2)); wy=$((WY + by + rowh + rowh / 2))
[ "$tx" -le 640 ] && [ "$ty" -le 512 ] || fail "the palette is not in the upper left quarter"

# --- Pick ----------------------------------------------------------------------------------------
pointer_at 200 150
ctrl_key t
wait_capture
read -r _ cx cy cw ch _ <<< "$(windows | awk -F'\t' '$3 == 1 { print $1 "\t" $2; exit }' | tr '\t' ' ')"
echo "capture window: ${cw}x${ch} at $cx,$cy"
[ "$cx" -eq 0 ] && [ "$cy" -eq 0 ] && [ "$cw" -eq 1280 ] && [ "$ch" -eq 1024 ] ||
    fail "the capture window does not cover the output"
glide 200 150 "$tx" "$ty"
sleep 0.3
shot magnifier
lower_blue=$(count_colour "$E2E_DIR/magnifier.png" 640 512 640 512 "$BLUE")
red=$(count_colour "$E2E_DIR/magnifier.png" 640 512 640 512 FF0000)
square=$(colour_box "$E2E_DIR/magnifier.png" 640 512 640 512 FF0000)
echo "magnifier: $lower_blue blue pixels in the lower right quarter, red square $square"
[ "$lower_blue" -ge 10000 ] || fail "the magnifier does not show the blue enlarged in the lower right quarter"
[ "$red" -ge 100 ] || fail "no red square in the magnifier"
[ "$(count_colour "$E2E_DIR/magnifier.png" 0 512 640 512 FF0000)" -eq 0 ] || fail "red square outside the lower right"
IFS='x+' read -r sw sh sx sy <<< "$square"
[ "$(pixel_at $((640 + sx + sw / 2)) $((512 + sy + sh / 2)))" = "$BLUE" ] || fail "the framed cell is not blue"
# Clicks and keys go to the capture window.
[ "$(windows | awk -F'\t' '$4 == 1 { print $3 }')" = 1 ] || fail "the capture window does not have the focus"

click
wait_capture_gone
sleep 0.3
ctrl_key s
sleep 0.5
[ "$(palette_value SC_001)" = "$BLUE_VALUE" ] || fail "SC_001 holds $(palette_value SC_001), want $BLUE_VALUE"
[ "$(palette_value SC_002)" = 16777215 ] || fail "SC_002 changed to $(palette_value SC_002)"
echo "picked: SC_001=$(palette_value SC_001)"

# --- Esc -----------------------------------------------------------------------------------------
pointer_at "$wx" "$wy"
click
sleep 0.3
ctrl_key t
wait_capture
glide "$wx" "$wy" "$tx" "$ty"
sleep 0.2
key -k Escape
wait_capture_gone
sleep 0.3
ctrl_key s
sleep 0.5
[ "$(palette_value SC_002)" = 16777215 ] || fail "Esc changed SC_002 to $(palette_value SC_002)"
[ "$(palette_value SC_001)" = "$BLUE_VALUE" ] || fail "Esc changed SC_001 to $(palette_value SC_001)"
[ "$(beeps)" -eq 0 ] || fail "the program beeped $(beeps) times"
echo "PASS"
