#!/usr/bin/env bash
# A colour-vision simulation is a way of looking: under each of them, a red cell of the palette and
# a green contrast sample picked with the eyedropper from the real windows land in the palette as
# the colours themselves, a foreign window's pixels are picked as they are, and the simulation is
# drawn again once the pick is over.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/eyedropper_lib.sh"
lib() { python3 "$here/view_lib.py" "$@"; }
[ -x "${GRADIENT_WINDOW:-}" ] || fail "GRADIENT_WINDOW names no program"

RED=FF0000
RED_VALUE=255
GREEN=00FF00
GREEN_VALUE=65280
# The gradient window's device pixel (x, y) from its client's corner, as a palette value.
gradient_value() { echo $(($1 % 256 + 256 * ($2 % 256) + 65536 * (16 * ($1 / 256) + $2 / 256))); }

# Column 1 of the palette red, everything else white; green is the contrast window's reference.
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" "$RED_VALUE"
printf '[View]\r\nContrastReference=#%s\r\nContrastLeft=9750\r\nContrastTop=1500\r\n' "$GREEN" > "$APP_DIR/hueloom.ini"

"$GRADIENT_WINDOW" 300 200 > "$E2E_DIR/gradient.log" 2>&1 &
gradient_pid=$!
trap 'kill "$gradient_pid" 2>/dev/null || true; [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null || true' EXIT
# The first visible window of a process with a title matching the pattern, once there is one.
window_of() { # pid pattern
    local w
    for _ in $(seq 200); do
        w=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -n1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.05
    done
    return 0
}
GRADIENT=$(window_of "$gradient_pid" '^gradient$')
[ -n "$GRADIENT" ] || fail "the gradient window did not appear"
xdotool windowmove --sync "$GRADIENT" 700 600 2>/dev/null || xdotool windowmove "$GRADIENT" 700 600

start_app "$APP_DIR"
xdotool windowmove --sync "$WID" 60 60 2>/dev/null || xdotool windowmove "$WID" 60 60
sleep 0.5
client_geometry "$WID"
find_grid
red_x=$(cell_x 1); red_y=$(cell_y 4)
[ "$(pixel_at "$red_x" "$red_y")" = "$RED" ] || fail "cell 1,4 shows $(pixel_at "$red_x" "$red_y")"

xdotool windowactivate --sync "$WID"
xdotool key alt+w
sleep 0.3
xdotool key c
CONTRAST=$(window_of "$APP_PID" '^コントラスト$')
[ -n "$CONTRAST" ] || fail "View > Contrast opened no window"
sleep 0.5
client_geometry "$GRADIENT"
GX=$X; GY=$Y
client_geometry "$CONTRAST"
CX=$X; CY=$Y; CW=$WIDTH; CH=$HEIGHT
shot opened
[ $((CX + CW)) -le 1280 ] && [ $((CY + CH)) -le 600 ] && [ "$CX" -ge 420 ] ||
    fail "the contrast window lies at ${CW}x$CH+$CX+$CY, over the grid or the gradient"

# The top-left corner of the green sample's fill, found before any simulation (the other sample
# has green letters, right of it).
box=$(convert "$E2E_DIR/opened.png" -crop "${CW}x$CH+$CX+$CY" +repage -fill black +opaque "#$GREEN" \
    -fill white -opaque "#$GREEN" -format '%@' info:)
IFS='x+' read -r bw bh bx by <<< "$box"
[ "$bw" -ge 100 ] && [ "$bh" -ge 30 ] || fail "no green sample in the contrast window ($box)"
SX=$((CX + bx + 2)); SY=$((CY + by + 2))

# Each pick goes into the current cell 0,0, and each differs from the one before.
n=0
for v in p:protan d:deutan t:tritan a:achromat; do
    vision=${v#*:}
    xdotool windowactivate --sync "$WID"
    xdotool key alt+w
    sleep 0.3
    xdotool key "${v%%:*}"
    sleep 0.5
    drawn_red=$(lib simulate "$vision" "$RED")
    drawn_green=$(lib simulate "$vision" "$GREEN")
    [ "$(pixel_at "$red_x" "$red_y")" = "$drawn_red" ] ||
        fail "$vision: the red cell shows $(pixel_at "$red_x" "$red_y"), want $drawn_red"
    [ "$(pixel_at "$SX" "$SY")" = "$drawn_green" ] ||
        fail "$vision: the green sample shows $(pixel_at "$SX" "$SY"), want $drawn_green"

    pick_at "$red_x" "$red_y"
    [ "$LAST_PICK" = "$RED_VALUE" ] ||
        fail "$vision: the red cell was picked as $(printf '%06X' "$LAST_PICK" | sed 's/\(..\)\(..\)\(..\)/\3\2\1/'), drawn $drawn_red"
    # Drawn as the simulation again once the pick is over.
    for _ in $(seq 50); do [ "$(pixel_at "$red_x" "$red_y")" = "$drawn_red" ] && break; sleep 0.05; done
    [ "$(pixel_at "$red_x" "$red_y")" = "$drawn_red" ] ||
        fail "$vision: after the pick the red cell shows $(pixel_at "$red_x" "$red_y"), want $drawn_red"

    gx=$((40 + 7 * n)); gy=$((30 + 5 * n))
    pick_at $((GX + gx)) $((GY + gy))
    [ "$LAST_PICK" = "$(gradient_value "$gx" "$gy")" ] ||
        fail "$vision: the gradient's pixel $gx,$gy was picked as $LAST_PICK, it is $(gradient_value "$gx" "$gy")"

    pick_at "$SX" "$SY"
    [ "$LAST_PICK" = "$GREEN_VALUE" ] || fail "$vision: the green sample was picked as $LAST_PICK, drawn $drawn_green"
    echo "$vision: red cell drawn $drawn_red and green sample drawn $drawn_green picked as $RED and $GREEN; the gradient as it is"
    n=$((n + 1))
done
expect_cell 0 0 "$GREEN_VALUE" "the last pick"
close_app
echo "PASS"
