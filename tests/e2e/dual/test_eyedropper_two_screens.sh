#!/usr/bin/env bash
# The eyedropper on two monitors, L at ratio 1 and R at ratio 2 right of it: both are frozen at
# once at their own device pixels, twenty neighbouring device pixels across and down on each are
# picked exactly, the arrows nudge by device pixels, and the magnifier sits in the quarter of the
# pointer's own screen opposite the pointer, framing the pixel under it.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/../eyedropper_lib.sh"

show_desktop_gradient 2560 1024
start_app
# Out of the way of the picks: the main window low on L.
xdotool windowmove --sync "$WID" 40 620 2>/dev/null || xdotool windowmove "$WID" 40 620
sleep 0.3
frame_geometry "$WID"
echo "main window: ${FW}x${FH} at $FX,$FY; primary: ${DUAL_PRIMARY:-L}"

start_pick
n=0
for w in $(capture_windows); do
    client_geometry "$w"
    echo "capture window: ${WIDTH}x${HEIGHT} at $X,$Y"
    case "$X,$Y,${WIDTH}x${HEIGHT}" in
    0,0,1280x1024 | 1280,0,1280x1024) n=$((n + 1)) ;;
    *) fail "a capture window lies at $X,$Y ${WIDTH}x${HEIGHT}, not over one screen" ;;
    esac
done
[ "$n" -eq 2 ] || fail "$n capture windows, want one on each screen"
shot frozen
xdotool key Escape
wait_capture_gone

pick_run 301 101 1 0 "L across"
pick_run 97 151 0 1 "L down"
pick_run $((1280 + 901)) 101 1 0 "R across"
pick_run $((1280 + 77)) 151 0 1 "R down"
pick_run 1270 60 1 0 "across the border"
check_nudging $((1280 + 501)) 301
check_nudging 501 301
check_magnifier 200 200 0 0 1280 1024
check_magnifier 1100 300 0 0 1280 1024
check_magnifier $((1280 + 200)) 200 1280 0 1280 1024
check_magnifier $((1280 + 1100)) 900 1280 0 1280 1024

close_app
echo "PASS"
