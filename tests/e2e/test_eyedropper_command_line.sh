#!/usr/bin/env bash
# hueloom --eyedropper [FILE]: the program starts as usual and the eyedropper runs at once, as
# Ctrl+T would; the picked device pixel lands in the current cell, and Ctrl+S saves it to the
# remembered palette, or to the palette named on the command line.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/eyedropper_lib.sh"

show_desktop_gradient 1280 1024
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR" "$E2E_DIR/work"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"

run() { # args...
    ( cd "$E2E_DIR/work" && exec "$APP_DIR/hueloom" "$@" > "$E2E_DIR/run.log" 2>&1 ) &
    APP_PID=$!
}
# The capture is up without a key from us; the main window is behind it.
pick_at_start() { # x y
    wait_capture
    shot "capture-$1-$2"
    WID=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom - ' 2>/dev/null | head -n1 || true)
    [ -n "$WID" ] || fail "no main window under the capture"
    xdotool mousemove "$1" "$2"
    sleep 0.05
    xdotool click 1
    wait_capture_gone
}
saved_cell() { # file
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    local before
    before=$([ -f "$1" ] && md5sum < "$1" || true)
    xdotool key ctrl+s
    for _ in $(seq 200); do
        [ -f "$1" ] && [ "$(md5sum < "$1")" != "$before" ] && [ -n "$(palette_key "$1" SC_001)" ] && break
        sleep 0.05
    done
    palette_key "$1" SC_001
}

run --eyedropper
pick_at_start 333 222
got=$(saved_cell "$APP_DIR/hueloom.hlm")
[ "$got" = "$(desktop_value 333 222)" ] || fail "--eyedropper took $got into the first cell, the pixel is $(desktop_value 333 222)"
echo "--eyedropper: device pixel 333,222 ($(desktop_colour 333 222)) in the current cell, saved"
close_app

# With a palette named: it opens, and the pick goes into it.
printf '[SelectColor]\nSC_001=255\nSC_002=65280\n' > "$E2E_DIR/work/named.hlm"
run --eyedropper named.hlm
pick_at_start 901 777
got=$(saved_cell "$E2E_DIR/work/named.hlm")
[ "$got" = "$(desktop_value 901 777)" ] || fail "--eyedropper named.hlm saved $got, the pixel is $(desktop_value 901 777)"
[ "$(palette_key "$E2E_DIR/work/named.hlm" SC_002)" = 65280 ] || fail "the named palette's second cell changed"
echo "--eyedropper named.hlm: device pixel 901,777 in its first cell, the rest as it was"
close_app
echo "PASS"
