#!/usr/bin/env bash
# The eyedropper as a user works it: Ctrl+T freezes the screen, the magnifier follows the pointer
# in the quarter opposite it, a click takes the colour of a palette cell into the current cell,
# and Esc ends a pick without changing anything. EYEDROPPER_SCALE runs it on a screen of that
# device pixel ratio.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/eyedropper_lib.sh"
if [ -n "${EYEDROPPER_SCALE:-}" ]; then export QT_SCALE_FACTOR=$EYEDROPPER_SCALE; fi

BLUE=3366CC
BLUE_VALUE=$((0x33 + 256 * 0x66 + 65536 * 0xCC)) # 13395507
# Bounding box WxH+X+Y of the pixels of one colour inside a rectangle of a screenshot.
colour_box() { # png x y w h RRGGBB
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
        -format '%@' info:
}
# Moves the pointer in small steps, as a hand does.
glide() { # x0 y0 x1 y1
    local i
    for i in $(seq 0 10); do
        xdotool mousemove $(($1 + ($3 - $1) * i / 10)) $(($2 + ($4 - $2) * i / 10))
        sleep 0.02
    done
}

# The second column of the palette is blue; everything else white.
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" "$BLUE_VALUE"
start_app "$APP_DIR"
client_geometry "$WID"
shot start
box=$(colour_box "$E2E_DIR/start.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$BLUE")
IFS='x+' read -r bw bh bx by <<< "$box"
echo "blue column: $box inside the window at $X,$Y"
[ "$bw" -ge 10 ] && [ "$bw" -le 40 ] && [ "$bh" -ge 100 ] || fail "no blue column in the palette ($box)"
# The middle of the blue cell in row 3, and the white cell left of row 1 (row 0 is current).
rowh=$((bh / 10))
tx=$((X + bx + bw / 2)); ty=$((Y + by + rowh * 3 + rowh / 2))
wx=$((X + bx - bw / 2)); wy=$((Y + by + rowh + rowh / 2))
[ "$(pixel_at "$tx" "$ty")" = "$BLUE" ] || fail "the target pixel $tx,$ty is $(pixel_at "$tx" "$ty")"
# Pointer and palette in the upper left quarter of the 1280 x 1024 screen.
[ "$tx" -le 640 ] && [ "$ty" -le 512 ] || fail "the palette is not in the upper left quarter"

# --- Pick: Ctrl+T, over the blue cell, click ---------------------------------------------------
xdotool mousemove 200 150
xdotool windowactivate --sync "$WID" 2>/dev/null || true
xdotool key ctrl+t
wait_capture
cap=$(capture_windows | head -n1)
client_geometry "$cap"
echo "capture window: ${WIDTH}x${HEIGHT} at $X,$Y"
[ "$X" -eq 0 ] && [ "$Y" -eq 0 ] && [ "$WIDTH" -eq 1280 ] && [ "$HEIGHT" -eq 1024 ] ||
    fail "the capture window does not cover the screen"
glide 200 150 "$tx" "$ty"
sleep 0.3
shot magnifier
# The magnifier sits in the lower right quarter and shows the blue enlarged: far more blue
# there than the cells themselves hold, in one block wider than a cell, framed by the red square.
lower_blue=$(count_colour "$E2E_DIR/magnifier.png" 640 512 640 512 "$BLUE")
upper_blue=$(count_colour "$E2E_DIR/magnifier.png" 0 0 640 512 "$BLUE")
zoom_box=$(colour_box "$E2E_DIR/magnifier.png" 640 512 640 512 "$BLUE")
red=$(count_colour "$E2E_DIR/magnifier.png" 640 512 640 512 FF0000)
echo "blue: $upper_blue pixels upper left (the palette), $lower_blue lower right ($zoom_box); red square: $red"
IFS='x+' read -r zw zh zx zy <<< "$zoom_box"
[ "$lower_blue" -ge 10000 ] || fail "the magnifier does not show the blue enlarged in the lower right quarter"
[ "$zw" -ge 150 ] && [ "$zh" -ge 200 ] || fail "the enlarged blue is only $zoom_box"
[ "$red" -ge 100 ] || fail "no red square in the magnifier"
[ "$(count_colour "$E2E_DIR/magnifier.png" 0 512 640 512 FF0000)" -eq 0 ] || fail "red square outside the lower right"
# At ratio 1 its place is exact: 3690 x 4500 twips centred in the lower right quarter,
# half(640 - 246) and half(512 - 300) in from the middle, frame included.
if [ -z "${EYEDROPPER_SCALE:-}" ]; then
    frame=$(colour_box "$E2E_DIR/magnifier.png" 640 512 640 512 767676)
    [ "$frame" = "246x300+197+106" ] || fail "the magnifier's frame is $frame, want 246x300+197+106"
fi
# The centre of the red square shows the picked pixel.
square=$(colour_box "$E2E_DIR/magnifier.png" 640 512 640 512 FF0000)
IFS='x+' read -r sw sh sx sy <<< "$square"
[ "$(pixel_at $((640 + sx + sw / 2)) $((512 + sy + sh / 2)))" = "$BLUE" ] || fail "the framed cell is not blue"

xdotool click 1
wait_capture_gone
sleep 0.3
xdotool windowactivate --sync "$WID" 2>/dev/null || true
save_palette
[ "$(palette_value SC_001)" = "$BLUE_VALUE" ] || fail "SC_001 holds $(palette_value SC_001), want $BLUE_VALUE"
[ "$(palette_value SC_002)" = 16777215 ] || fail "SC_002 changed to $(palette_value SC_002)"
echo "picked: SC_001=$(palette_value SC_001)"

# --- Esc: make the white cell current, start a pick over blue, Esc -------------------------------
xdotool mousemove "$wx" "$wy" click 1
sleep 0.3
xdotool key ctrl+t
wait_capture
glide "$wx" "$wy" "$tx" "$ty"
sleep 0.2
shot before-escape
xdotool key Escape
wait_capture_gone
sleep 0.3
shot after-escape
xdotool windowactivate --sync "$WID" 2>/dev/null || true
save_palette
[ "$(palette_value SC_002)" = 16777215 ] || fail "Esc changed SC_002 to $(palette_value SC_002)"
[ "$(palette_value SC_001)" = "$BLUE_VALUE" ] || fail "Esc changed SC_001 to $(palette_value SC_001)"

close_app
echo "PASS"
