#!/usr/bin/env bash
# The compositor places the window and never tells it where: closing it under Wayland keeps the
# place an X11 session stored in the settings file, and still writes the size and the grid's place.
source "$E2E_BIN/wayland_lib.sh"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" 255
printf '[System]\r\nWndTop=1500\r\nWndLeft=1200\r\nWndWidth=7000\r\nCol=0\r\nRow=0\r\nLeftCol=0\r\n' > "$APP_DIR/hueloom.ini"

start_app "$APP_DIR"
echo "main window: ${WW}x${WH} at $WX,$WY"
# Cell 2,3 current (Row 3, Col 2): down three, right two; then wider by the compositor.
pointer_at $((WX + 100)) $((WY + 100))
click
sleep 0.2
for _ in $(seq 12); do key -k Up; done
for _ in $(seq 60); do key -k Left; done
key -k Down -k Down -k Down -k Right -k Right
compositor_resize '^Hueloom - ' 600 340
sleep 0.3
swaymsg -q "[pid=$APP_PID] kill"
wait_exit
ini=$(tr -d '\r' < "$APP_DIR/hueloom.ini")
echo "$ini"
value() { sed -n "s/^$1=//p" <<< "$ini"; }
[ "$(value WndTop)" = 1500 ] || fail "WndTop became $(value WndTop), want 1500 as stored"
[ "$(value WndLeft)" = 1200 ] || fail "WndLeft became $(value WndLeft), want 1200 as stored"
[ "$(value WndWidth)" = $((WW * 15)) ] || fail "WndWidth is $(value WndWidth), want the new width $((WW * 15)) (${WW} px)"
[ "$(value Row)" = 3 ] && [ "$(value Col)" = 2 ] || fail "the grid's place is Row=$(value Row) Col=$(value Col), want 3 and 2"
echo "PASS"
