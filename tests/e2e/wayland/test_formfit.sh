#!/usr/bin/env bash
# The form-fit operations under Wayland, on the probe form: size limits hold when the compositor
# resizes the window and sizes set from code apply; placing, topmost, the taskbar bit and flashing
# are not Wayland's to grant, so they leave the window as it was (same surface, same place) and the
# form goes on answering.
source "$E2E_BIN/wayland_lib.sh"

PROBE_IN=$E2E_DIR/probe.in
PROBE_OUT=$E2E_DIR/probe.out
mkfifo "$PROBE_IN"
exec 4<> "$PROBE_IN"
# Limits in twips at 15 per pixel: 500 x 400 up to 900 x 700 pixels.
"$E2E_BIN/formfit_probe" --limits 7500,6000,13500,10500 < "$PROBE_IN" > "$PROBE_OUT" 2> "$E2E_DIR/probe.err" &
APP_PID=$!
APP_DIR=$E2E_DIR
wait_window '^formfit probe$'
# Floating, as a tiling compositor leaves a window of fixed limits; tiled, its size is the tile's.
swaymsg -q "[pid=$APP_PID] floating enable"
sleep 0.5
wait_window '^formfit probe$'
probe() {
    local before
    before=$(wc -l < "$PROBE_OUT")
    echo "$*" >&4
    for _ in $(seq 100); do
        [ "$(wc -l < "$PROBE_OUT")" -gt "$before" ] && { REPLY_LINE=$(tail -n1 "$PROBE_OUT"); return 0; }
        sleep 0.05
    done
    fail "no answer to '$*'"
}
# The compositor's id of the probe's window: a window unmapped and mapped again gets a new one.
window_id() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") == int(sys.argv[1]) and n.get("name") == "formfit probe":
        print(n["id"]); sys.exit()
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$APP_PID"
}
probe state
id=$(window_id)
read -r x0 y0 w0 h0 <<< "$WX $WY $WW $WH"
echo "probe window $id: ${w0}x${h0} at $x0,$y0"

for op in "topmost 1" "topmost 0" "taskbar 0" "taskbar 1" "center" "workcenter" "flash 1" "flash 0"; do
    probe "$op"
    sleep 0.3
    case $REPLY_LINE in state*) ;; *) fail "'$op' answered '$REPLY_LINE'" ;; esac
    wait_window '^formfit probe$'
    [ "$(window_id)" = "$id" ] || fail "'$op' mapped the window anew"
    [ "$WX $WY $WW $WH" = "$x0 $y0 $w0 $h0" ] || fail "'$op' moved the window to ${WW}x${WH}+$WX+$WY"
    echo "$op: $REPLY_LINE"
done

# The compositor's resizes stop at the limits.
compositor_resize '^formfit probe$' 1200 1000
[ "$WW" -le 900 ] && [ "$WH" -le 700 ] || fail "the window grew past its maximum to ${WW}x${WH}"
compositor_resize '^formfit probe$' 200 100
[ "$WW" -ge 500 ] && [ "$WH" -ge 400 ] || fail "the window shrank past its minimum to ${WW}x${WH}"

# A size set from code applies: fitting the work area (the whole output here) lifts the maximum
# for that one sizing.
probe fitwork
sleep 0.5
wait_window '^formfit probe$'
echo "fitwork: ${WW}x${WH} ($REPLY_LINE)"
[ "$WW" -eq 1280 ] && [ "$WH" -eq 1024 ] || fail "fitting the work area gave ${WW}x${WH}, want 1280x1024"

echo quit >&4
wait_exit
if grep -v -E '^$' "$E2E_DIR/probe.err" | grep -q .; then
    cat "$E2E_DIR/probe.err" >&2
    fail "the probe complained"
fi
echo "PASS"
