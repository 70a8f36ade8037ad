#!/usr/bin/env bash
# The contrast window opens beside the main window, wholly on the screen: to its right where there
# is room, and where no side has room, covering as little of it as the screen allows (computed here
# from the two frames and the screen). On a screen too small for it (800 x 600 at scale 1.5) it
# still fits, its buttons included: its close button closes it. Moved by the user, it opens again
# where it was left.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${CONTRAST_SCREEN:-}" ]; then
    for c in 1920x1080:1 3200x1800:2 1280x900:1 1280x900:2 800x600:1.5; do
        screen=${c%%:*} scale=${c#*:}
        mkdir -p "$E2E_DIR/$screen-$scale"
        XVFB_SCREEN=${screen}x24 CONTRAST_SCREEN=$screen QT_SCALE_FACTOR=$scale \
            E2E_DIR=$E2E_DIR/$screen-$scale bash "$here/with_x.sh" "${BASH_SOURCE[0]}" "$HUELOOM_BIN" ||
            fail "the contrast window on $screen at scale $scale"
    done
    echo PASS
    exit 0
fi

IFS=x read -r sw sh <<< "$CONTRAST_SCREEN"
contrast_window() {
    local w
    CONTRAST=""
    for _ in $(seq 100); do
        for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '.' 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "コントラスト" ] && { CONTRAST=$w; return 0; }
        done
        sleep 0.05
    done
    fail "View > Contrast opened no window titled コントラスト"
}
open_contrast() {
    xdotool windowactivate --sync "$WID"
    xdotool key alt+w
    sleep 0.3
    xdotool key c
    contrast_window
    sleep 0.5
}
# The least a window of cw pixels can share with one at [m, m + mw) on a line of s pixels: on the
# side with more room, and never more than the whole of it.
least() { # cw m mw s
    local room=$(($4 - $2 - $3)) share
    [ "$2" -gt "$room" ] && room=$2
    share=$(($1 - room))
    [ "$share" -lt 0 ] && share=0
    [ "$share" -gt "$3" ] && share=$3
    echo "$share"
}
# Places are made in logical pixels, and at a fractional scale with a pixel to spare for the frame's
# rounding: a frame may lie up to two logical pixels off the least in device pixels.
slack=$(python3 -c "import math; print(math.ceil(2 * ${QT_SCALE_FACTOR:-1}))")

start_app
frame_geometry "$WID"
mx=$FX my=$FY mw=$FW mh=$FH
open_contrast
shot "contrast-beside-$CONTRAST_SCREEN-${QT_SCALE_FACTOR:-1}"
frame_geometry "$CONTRAST"
echo "$CONTRAST_SCREEN scale ${QT_SCALE_FACTOR:-1}: main ${mw}x$mh+$mx+$my, contrast ${FW}x$FH+$FX+$FY"
[ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le "$sw" ] && [ $((FY + FH)) -le "$sh" ] ||
    fail "the contrast window at ${FW}x$FH+$FX+$FY leaves the $CONTRAST_SCREEN screen"
across=$(( (FX + FW < mx + mw ? FX + FW : mx + mw) - (FX > mx ? FX : mx) ))
down=$(( (FY + FH < my + mh ? FY + FH : my + mh) - (FY > my ? FY : my) ))
[ "$across" -lt 0 ] && across=0
[ "$down" -lt 0 ] && down=0
least_x=$(least "$FW" "$mx" "$mw" "$sw")
least_y=$(least "$FH" "$my" "$mh" "$sh")
if [ "$least_x" -eq 0 ] || [ "$least_y" -eq 0 ]; then
    [ "$across" -le "$slack" ] || [ "$down" -le "$slack" ]
else
    [ "$across" -le $((least_x + slack)) ] && [ "$down" -le $((least_y + slack)) ]
fi || fail "the contrast window covers ${across}x$down of the main window; ${least_x}x$least_y was the least possible"
if [ $((sw - mx - mw)) -ge "$FW" ] && [ "$FH" -le "$sh" ]; then
    [ $((FX - mx - mw)) -le "$slack" ] && [ "$FX" -ge $((mx + mw)) ] || fail "there is room right of the main window, the contrast window is at $FX"
fi
echo "covers ${across}x$down of the main window, the least possible ${least_x}x$least_y"

# Its own buttons close it: the close button sits at the bottom right of the window.
client_geometry "$CONTRAST"
read -r bx by < <(python3 -c "s = ${QT_SCALE_FACTOR:-1}; print(int($X + $WIDTH - 30 * s), int($Y + $HEIGHT - 24 * s))")
xdotool mousemove "$bx" "$by" click 1
for _ in $(seq 40); do
    xdotool search --all --onlyvisible --pid "$APP_PID" --name 'コントラスト' > /dev/null 2>&1 || break
    sleep 0.05
done
[ -z "$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^コントラスト$' 2>/dev/null || true)" ] ||
    fail "a click at the bottom right of the contrast window did not reach its close button"

# Moved by the user, it opens where it was left.
open_contrast
frame_geometry "$CONTRAST"
# Its frame to the screen's left edge, at the height it has (on the small screen it is as high as
# the screen).
to_x=$((X - FX)) to_y=$Y
xdotool windowmove --sync "$CONTRAST" "$to_x" "$to_y" 2>/dev/null || xdotool windowmove "$CONTRAST" "$to_x" "$to_y"
sleep 0.3
frame_geometry "$CONTRAST"
left_x=$FX left_y=$FY
xdotool windowactivate --sync "$CONTRAST"
xdotool key Escape
sleep 0.5
open_contrast
frame_geometry "$CONTRAST"
dx=$((FX - left_x)) dy=$((FY - left_y))
[ "${dx#-}" -le "$slack" ] && [ "${dy#-}" -le "$slack" ] ||
    fail "opened again at $FX,$FY, left at $left_x,$left_y"
close_app
