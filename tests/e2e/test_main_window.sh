#!/usr/bin/env bash
# First run: the window's outer size and place; the frame cannot be dragged taller or too wide;
# typing an HTML code paints the selected cells.
source "$E2E_LIB"

start_app
frame_geometry "$WID"
echo "first run frame: ${FW}x${FH} at ${FX},${FY}"
[ "$FW" -eq 400 ] && [ "$FH" -eq 340 ] || fail "first-run frame is ${FW}x${FH}, want 400x340"
# Centred on the 1280 x 1024 screen: (19200 - 6000) \ 2 twips = 440 px, (15360 - 5100) \ 2 = 342 px.
[ "$FX" -eq 440 ] && [ "$FY" -eq 342 ] || fail "first-run frame at ${FX},${FY}, want 440,342"
shot first-run

# Drag the bottom-right corner of the frame far out, as a user sizing the window would.
xdotool mousemove $((FX + FW - 1)) $((FY + FH - 1)) sleep 0.3 mousedown 1 sleep 0.2 \
    mousemove $((FX + FW + 200)) $((FY + FH + 150)) sleep 0.2 mousemove $((FX + FW + 600)) $((FY + FH + 300)) \
    sleep 0.3 mouseup 1
sleep 0.5
frame_geometry "$WID"
echo "after dragging the corner out: ${FW}x${FH}"
[ "$FH" -eq 340 ] || fail "height changed to $FH"
[ "$FW" -le 783 ] || fail "wider than 11750 twips: $FW"
[ "$FW" -gt 400 ] || fail "the frame did not size at all ($FW)"
# And in: never narrower than 400.
frame_geometry "$WID"
xdotool mousemove $((FX + FW - 1)) $((FY + FH - 1)) sleep 0.5 mousedown 1 sleep 0.3 \
    mousemove $((FX + FW - 100)) $((FY + FH - 50)) sleep 0.3 mousemove $((FX + 100)) $((FY + 100)) sleep 0.3 mouseup 1
sleep 0.5
frame_geometry "$WID"
echo "after dragging the corner in: ${FW}x${FH}"
[ "$FH" -eq 340 ] && [ "$FW" -eq 400 ] || fail "dragged in to ${FW}x${FH}, want 400x340"
shot after-sizing

# Select cells (2,2)-(3,2) with the keyboard, then type a code into the HTML box.
client_geometry "$WID"
xdotool mousemove $((X + 100)) $((Y + 100)) click 1
sleep 0.2
xdotool key --delay 10 $(printf 'Left %.0s' $(seq 60)) $(printf 'Up %.0s' $(seq 12))
xdotool key Right Right Down Down shift+Right Tab
sleep 0.2
xdotool type --delay 60 "ff8000"
sleep 0.5
shot typed-code
orange=$(count_colour "$E2E_DIR/typed-code.png" "$X" "$Y" "$WIDTH" 215 FF8000)
echo "orange pixels in the grid area: $orange"
[ "$orange" -ge 150 ] && [ "$orange" -le 700 ] || fail "expected two orange cells, found $orange pixels"

# The colours changed: closing asks whether to save them; answer No.
close_asking
sleep 0.3
shot close-question
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key alt+n
wait_exit
grep -q '^WndWidth=6000' "$APP_DIR/hueloom.ini" || fail "settings not written: $(cat "$APP_DIR/hueloom.ini")"
echo "PASS"
