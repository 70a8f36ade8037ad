#!/usr/bin/env bash
# On the second X screen of a server with two (DISPLAY=:N.1; 1920 x 1080 and 1280 x 1024 in that
# order), a place kept in the settings file is pulled onto that screen by its own size, and one
# already on it stays as it is: screen 0's size once left the window 40 pixels in sight with its
# bottom below the screen.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${SECOND_SCREEN_RUN:-}" ]; then
    mkdir -p "$E2E_DIR/second"
    SECOND_SCREEN_RUN=1 XVFB_SCREENS="1920x1080x24 1280x1024x24" XVFB_USE_SCREEN=1 E2E_DIR=$E2E_DIR/second \
        bash "$here/with_x.sh" "${BASH_SOURCE[0]}" "$HUELOOM_BIN" || fail "the main window on the second X screen"
    echo PASS
    exit 0
fi

read -r sw sh < <(xwininfo -root | sed -n 's/^ *Width: *//p; s/^ *Height: *//p' | paste -s -d ' ')
[ "$sw x $sh" = "1280 x 1024" ] || fail "DISPLAY=$DISPLAY is a ${sw}x$sh screen, not the second one"
# left top (twips, 15 a pixel) -> where the frame's top-left must be, or "inside" for anywhere
# wholly on the screen.
while read -r left top want; do
    mkdir -p "$E2E_DIR/app-$left-$top"
    printf '[System]\r\nWndLeft=%s\r\nWndTop=%s\r\n' "$left" "$top" > "$E2E_DIR/app-$left-$top/hueloom.ini"
    start_app "$E2E_DIR/app-$left-$top"
    frame_geometry "$WID"
    shot "second-screen-$left-$top"
    echo "WndLeft=$left WndTop=$top: frame ${FW}x$FH at $FX,$FY on ${sw}x$sh"
    [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le "$sw" ] && [ $((FY + FH)) -le "$sh" ] ||
        fail "kept at $left,$top twips, the window lies at ${FW}x$FH+$FX+$FY, off the ${sw}x$sh screen"
    [ "$want" = inside ] || [ "$FX,$FY" = "$want" ] || fail "kept at $left,$top twips, the window lies at $FX,$FY, want $want"
    close_app
done << 'PLACES'
18600 90000 inside
90000 90000 inside
4500 3000 300,200
PLACES
