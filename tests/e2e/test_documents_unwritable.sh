#!/usr/bin/env bash
# A palette in a folder that cannot be written: it opens, Ctrl+S reports the failure and leaves
# the file as it was, and closing still asks about the unsaved colours.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
LOCKED=$E2E_DIR/locked
mkdir -p "$APP_DIR" "$LOCKED"
# A read-only file system where one can be mounted; else a protected palette in a folder without
# write permission (which stops everyone but root; a palette that may be written is written in
# place there); as root without mounts, a palette path under a plain file.
if mount -t tmpfs -o size=1m tmpfs "$LOCKED" 2>/dev/null; then
    trap 'kill "${APP_PID:-}" 2>/dev/null || true; umount "$LOCKED" 2>/dev/null || true' EXIT
    printf '[SelectColor]\nSC_001=255\n' > "$LOCKED/locked.hlm"
    mount -o remount,ro "$LOCKED" || fail "cannot make the folder read-only"
    PALETTE=$LOCKED/locked.hlm
elif [ "$(id -u)" -ne 0 ]; then
    printf '[SelectColor]\nSC_001=255\n' > "$LOCKED/locked.hlm"
    chmod a-w "$LOCKED/locked.hlm" "$LOCKED"
    trap 'kill "${APP_PID:-}" 2>/dev/null || true; chmod u+w "$LOCKED"' EXIT
    PALETTE=$LOCKED/locked.hlm
else
    rmdir "$LOCKED"
    : > "$LOCKED"
    PALETTE=$LOCKED/locked.hlm
fi
echo "palette: $PALETTE"
before=$(cat "$PALETTE" 2>/dev/null || echo "<none>")
printf '[System]\nHueloomFile=%s\n' "$PALETTE" > "$APP_DIR/hueloom.ini"

start_app "$APP_DIR"
xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom - locked\.hlm$' > /dev/null || fail "caption does not name the palette"
client_geometry "$WID"
# A change as the user makes it: pick a cell, then type a code into the HTML box.
xdotool mousemove $((X + 60)) $((Y + 70)) click 1
sleep 0.2
xdotool key Tab
xdotool type --delay 60 "ff8000"
sleep 0.3

xdotool key ctrl+s
wait_box
sleep 0.3
shot save-failed
xdotool key Return
sleep 0.3
[ "$(cat "$PALETTE" 2>/dev/null || echo "<none>")" = "$before" ] || fail "the palette file changed"

close_asking
shot question-after-failure
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key alt+n
wait_exit
grep -q "^HueloomFile=$PALETTE$" "$APP_DIR/hueloom.ini" || fail "settings not written"
echo "PASS"
