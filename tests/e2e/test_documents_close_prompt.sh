#!/usr/bin/env bash
# Closing with changes asks; Cancel keeps the window, No closes without writing the palette.
source "$E2E_LIB"

start_app
client_geometry "$WID"
# A change as the user makes it: pick a cell, then type a code into the HTML box.
xdotool mousemove $((X + 60)) $((Y + 70)) click 1
sleep 0.2
xdotool key Tab
xdotool type --delay 60 "ff8000"
sleep 0.3

close_asking
sleep 0.3
shot question
xdotool key Escape
sleep 0.5
kill -0 "$APP_PID" 2>/dev/null || fail "Cancel did not keep the window"
xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom - ' > /dev/null || fail "main window gone"

close_asking
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key alt+n
wait_exit
[ ! -e "$APP_DIR/hueloom.hlm" ] || fail "No wrote the palette"
grep -q '^HueloomFile=' "$APP_DIR/hueloom.ini" || fail "settings not written on close"
echo "PASS"
