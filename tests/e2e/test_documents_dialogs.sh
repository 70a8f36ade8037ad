#!/usr/bin/env bash
# The file dialogs as the user meets them: a typed name that names no file gives the missing-file
# message and changes nothing; save as "web" writes web.hlm and names it in the caption.
source "$E2E_LIB"

# Save as adds ".hlm" to a name without a full stop of its own; "web" becomes web.hlm.
APP_DIR=$(mktemp -d /tmp/hueloom_documents_XXXXXX)
trap 'kill "${APP_PID:-}" 2>/dev/null || true; rm -rf "$APP_DIR"' EXIT
start_app "$APP_DIR"
xdotool windowactivate --sync "$WID"
xdotool key ctrl+o
wait_window '^ファイルを開く$'
sleep 0.5
shot open-dialog
xdotool key ctrl+a
xdotool type --delay 40 "nothing.hlm"
xdotool key Return
wait_window '^Hueloom$'
sleep 0.3
shot missing-file
xdotool key Return
sleep 0.3
xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom - hueloom\.hlm$' > /dev/null ||
    fail "the caption changed after the missing-file message"
[ ! -e "$APP_DIR/nothing.hlm" ] || fail "open made a file"

xdotool windowactivate --sync "$WID"
xdotool key alt+f
sleep 0.3
xdotool key a
wait_window '^名前を付けて保存$'
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 "web"
xdotool key Return
wait_window '^Hueloom - web\.hlm$'
[ "$(grep -c '^SC_[0-9][0-9][0-9]=16777215$' "$APP_DIR/web.hlm")" -eq 500 ] || fail "web.hlm does not hold the palette"
[ ! -e "$APP_DIR/web" ] || fail "a file without the extension was written"

close_app
grep -q "^HueloomFile=$APP_DIR/web.hlm$" "$APP_DIR/hueloom.ini" || fail "the settings do not name web.hlm"
echo "PASS"
