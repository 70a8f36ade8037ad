#!/usr/bin/env bash
# The main window under Wayland: the compositor draws its frame and title; its size limits hold
# when the compositor resizes it; keys typed reach the editor and paint the selected cells; closing
# it from the compositor asks about the unsaved colours and writes the settings.
source "$E2E_BIN/wayland_lib.sh"

start_app
echo "main window: ${WW}x${WH} at $WX,$WY"
[ "$WW" -eq 400 ] && [ "$WH" -eq 340 ] || fail "first-run window is ${WW}x${WH}, want 400x340"
border=$(swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") == int(sys.argv[1]) and (n.get("name") or "").startswith("Hueloom - "):
        print(n["border"], n["deco_rect"]["height"]); sys.exit()
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$APP_PID")
echo "frame: $border"
[ "${border%% *}" = normal ] && [ "${border##* }" -gt 0 ] || fail "the compositor draws no title bar ($border)"

compositor_resize '^Hueloom - ' 1000 600
[ "$WH" -eq 340 ] || fail "height changed to $WH"
[ "$WW" -le 783 ] && [ "$WW" -gt 400 ] || fail "width $WW, want above 400 and at most 783 (11750 twips)"
compositor_resize '^Hueloom - ' 100 100
[ "$WW" -eq 400 ] && [ "$WH" -eq 340 ] || fail "resized in to ${WW}x${WH}, want 400x340"

# Select cells (2,2)-(3,2) with the keyboard, then type a code into the HTML box.
pointer_at $((WX + 100)) $((WY + 100))
click
sleep 0.2
for _ in $(seq 12); do key -k Up; done
for _ in $(seq 60); do key -k Left; done
key -k Right -k Right -k Down -k Down -M shift -k Right -m shift -k Tab
sleep 0.2
key -d 60 ff8000
sleep 0.5
shot typed-code
orange=$(count_colour "$E2E_DIR/typed-code.png" "$WX" "$WY" "$WW" 215 FF8000)
echo "orange pixels in the grid area: $orange"
[ "$orange" -ge 150 ] && [ "$orange" -le 700 ] || fail "expected two orange cells, found $orange pixels"

# The compositor asks the window to close: the program asks whether to save; answer No.
swaymsg -q "[pid=$APP_PID] kill"
wait_window '^Hueloom$'
shot close-question
key -M alt n -m alt
wait_exit
grep -q '^WndWidth=6000' "$APP_DIR/hueloom.ini" || fail "settings not written: $(cat "$APP_DIR/hueloom.ini")"
echo "PASS"
