#!/usr/bin/env bash
# Pixel-exact picks on one screen: the desktop's every device pixel names its own place; twenty
# neighbouring device pixels across and twenty down are each picked exactly, the arrows nudge by
# device pixels, and the magnifier frames the pixel under the pointer from the quarter opposite it.
# EYEDROPPER_SCALE runs it at that device pixel ratio (1.5 leaves one device pixel in three, 2 every
# second one, without a logical position of its own).
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/eyedropper_lib.sh"
if [ -n "${EYEDROPPER_SCALE:-}" ]; then export QT_SCALE_FACTOR=$EYEDROPPER_SCALE; fi

show_desktop_gradient 1280 1024
start_app
# Out of the way of the picks: the main window low on the screen.
xdotool windowmove --sync "$WID" 40 620 2>/dev/null || xdotool windowmove "$WID" 40 620
sleep 0.3
echo "scale ${EYEDROPPER_SCALE:-1}"

pick_run 301 101 1 0 "across"
pick_run 97 151 0 1 "down"
check_nudging 501 301
check_magnifier 200 200 0 0 1280 1024
check_magnifier 1100 300 0 0 1280 1024

close_app
echo "PASS"
