#!/usr/bin/env bash
# Under Wayland, the picture coming from the real desktop portal: with a colour-vision simulation
# on, a red palette cell is drawn as the simulation sees it, picked as the red it holds, and drawn
# as the simulation again once the pick is over.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal

RED_VALUE=255
DRAWN=6D5F00 # red as the first simulation of the View menu draws it
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" "$RED_VALUE"
printf '[View]\nVision=Protan\n' > "$APP_DIR/hueloom.ini"
start_app "$APP_DIR"
shot start
box=$(colour_box "$E2E_DIR/start.png" "$WX" "$WY" "$WW" "$WH" "$DRAWN")
IFS='x+' read -r bw bh bx by <<< "$box"
[ "$bw" -ge 10 ] && [ "$bw" -le 40 ] && [ "$bh" -ge 100 ] || fail "no column drawn #$DRAWN in the palette ($box)"
rowh=$((bh / 10))
tx=$((WX + bx + bw / 2)); ty=$((WY + by + rowh * 3 + rowh / 2))

pointer_at 200 150
ctrl_key t
wait_capture
glide 200 150 "$tx" "$ty"
sleep 0.3
click
wait_capture_gone
PICKED=16777215
saved_pick
[ "$PICKED" = "$RED_VALUE" ] || fail "the cell drawn #$DRAWN was picked as $PICKED, want $RED_VALUE"
# Below the pointer, which the compositor draws into its pictures.
oy=$((WY + by + rowh * 6 + rowh / 2))
for _ in $(seq 40); do [ "$(pixel_at "$tx" "$oy")" = "$DRAWN" ] && break; sleep 0.05; done
[ "$(pixel_at "$tx" "$oy")" = "$DRAWN" ] || fail "after the pick the column shows $(pixel_at "$tx" "$oy")"
[ "$(beeps)" -eq 0 ] || fail "the program beeped $(beeps) times"
echo "PASS: the cell drawn #$DRAWN picked as FF0000"
