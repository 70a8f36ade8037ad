# Steps shared by the eyedropper's pixel-exact scripts: a desktop whose every device pixel names its
# own place, one pick at a device pixel, and what the palette took.
# shellcheck shell=bash

# The desktop's background: red = x mod 256, green = y mod 256, blue = 16 (x / 256) + y / 256.
desktop_colour() { printf '%02X%02X%02X' $(($1 & 255)) $(($2 & 255)) $(((($1 >> 8) << 4) | ($2 >> 8))); }
desktop_value() { echo $(( ($1 & 255) + 256 * ($2 & 255) + 65536 * ((($1 >> 8) << 4) | ($2 >> 8)) )); }
show_desktop_gradient() { # width height
    python3 - "$1" "$2" > "$E2E_DIR/desktop.ppm" <<'PY'
import sys
w, h = int(sys.argv[1]), int(sys.argv[2])
out = sys.stdout.buffer
out.write(b"P6\n%d %d\n255\n" % (w, h))
row = bytearray(w * 3)
for y in range(h):
    for x in range(w):
        row[3 * x] = x & 255
        row[3 * x + 1] = y & 255
        row[3 * x + 2] = ((x >> 8) << 4) | (y >> 8)
    out.write(row)
PY
    # display sets the root window's background and exits 1 however it went: the pixel tells.
    display -window root "$E2E_DIR/desktop.ppm" || true
    [ "$(pixel_at 300 200)" = "$(desktop_colour 300 200)" ] || fail "the desktop does not show the gradient"
}

# A palette file whose second column is the given colour value and everything else white.
write_palette() { # file value
    {
        echo "[SelectColor]"
        for n in $(seq 1 500); do
            if [ "$n" -ge 11 ] && [ "$n" -le 20 ]; then echo "SC_$(printf %03d "$n")=$2"
            else echo "SC_$(printf %03d "$n")=16777215"; fi
        done
    } > "$1"
}
palette_value() { sed -n "s/^$1=//p" "$APP_DIR/hueloom.hlm" | tr -d '\r'; }
# The capture's windows carry the program's name; message boxes do too, but none is open during a pick.
capture_windows() { xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom$' 2>/dev/null || true; }
# A loaded machine (every test at once) may take seconds over a pick; a quiet one, milliseconds.
wait_capture() {
    for _ in $(seq 750); do [ -n "$(capture_windows)" ] && return 0; sleep 0.02; done
    fail "the capture window did not appear"
}
wait_capture_gone() {
    for _ in $(seq 750); do [ -z "$(capture_windows)" ] && return 0; sleep 0.02; done
    fail "the capture window did not go away"
}
start_pick() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    xdotool key ctrl+t
    wait_capture
}
# Saves the palette and waits for the first cell to differ from $1; prints what it holds.
saved_first_cell() {
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    xdotool key ctrl+s
    local v=""
    for _ in $(seq 500); do
        v=$(palette_value SC_001)
        [ -n "$v" ] && [ "$v" != "$1" ] && break
        sleep 0.02
    done
    echo "$v"
}
# One pick with the pointer on device pixel (x, y), ended by a click or by a key; prints the value
# the palette's first cell took.
LAST_PICK=""
pick_at() { # x y [key]
    start_pick
    xdotool mousemove "$1" "$2"
    sleep 0.05
    if [ -n "${3:-}" ]; then xdotool key "$3"; else xdotool click 1; fi
    wait_capture_gone
    LAST_PICK=$(saved_first_cell "$LAST_PICK")
}
# Twenty neighbouring device pixels from (x, y) in steps of (dx, dy), each picked exactly.
pick_run() { # x y dx dy what
    local i x y want
    for i in $(seq 0 19); do
        x=$(($1 + $3 * i)); y=$(($2 + $4 * i))
        if [ $((i % 2)) -eq 0 ]; then pick_at "$x" "$y"; else pick_at "$x" "$y" Return; fi
        want=$(desktop_value "$x" "$y")
        [ "$LAST_PICK" = "$want" ] || fail "$5: the pick at device $x,$y took $LAST_PICK, the pixel is $want"
    done
    echo "$5: 20 device pixels from $1,$2 picked exactly"
}
# Right three times, Down once, Enter: the pixel (x + 3, y + 1); Shift+Left: ten to the left.
check_nudging() { # x y
    local want
    start_pick
    xdotool mousemove "$1" "$2"
    sleep 0.05
    xdotool key Right Right Right Down
    sleep 0.05
    [ "$(xdotool getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1,\2/')" = "$(($1 + 3)),$(($2 + 1))" ] ||
        fail "the arrows took the pointer to $(xdotool getmouselocation)"
    xdotool key Return
    wait_capture_gone
    LAST_PICK=$(saved_first_cell "$LAST_PICK")
    want=$(desktop_value $(($1 + 3)) $(($2 + 1)))
    [ "$LAST_PICK" = "$want" ] || fail "after the arrows the pick took $LAST_PICK, want $want"
    start_pick
    xdotool mousemove "$1" "$2"
    sleep 0.05
    xdotool key shift+Left
    xdotool key Tab Delete shift+Tab F5 # none of them types a character, nor ends the pick
    sleep 0.1
    [ -n "$(capture_windows)" ] || fail "Tab, Delete, Shift+Tab or F5 ended the pick"
    xdotool key space
    wait_capture_gone
    LAST_PICK=$(saved_first_cell "$LAST_PICK")
    want=$(desktop_value $(($1 - 10)) "$2")
    [ "$LAST_PICK" = "$want" ] || fail "after Shift+Left the pick took $LAST_PICK, want $want"
    # Ctrl+A types a control character: it ends the pick with the pixel under the pointer.
    pick_at $(($1 + 7)) $(($2 + 5)) ctrl+a
    want=$(desktop_value $(($1 + 7)) $(($2 + 5)))
    [ "$LAST_PICK" = "$want" ] || fail "the pick ended by Ctrl+A took $LAST_PICK, want $want"
    echo "nudging from $1,$2: right 3 down 1 and shift+left 10 picked exactly; Ctrl+A ends a pick"
}
# With the pointer on device pixel (x, y) of the screen at device rect sx sy sw sh, the magnifier
# lies in the quarter of that screen opposite the pointer, and the cell its square frames shows
# that pixel.
check_magnifier() { # x y sx sy sw sh
    local qx qy box bw bh bx by centre
    start_pick
    xdotool mousemove "$1" "$2"
    sleep 0.3
    shot "magnifier-$1-$2"
    # The opposite quarter: right half when the pointer is in the left half, and so on.
    qx=$3; qy=$4
    [ $(($1 - $3)) -lt $(($5 / 2)) ] && qx=$(($3 + $5 / 2))
    [ $(($2 - $4)) -lt $(($6 / 2)) ] && qy=$(($4 + $6 / 2))
    box=$(convert "$E2E_DIR/magnifier-$1-$2.png" -crop "$(($5 / 2))x$(($6 / 2))+$qx+$qy" +repage \
        -fill black +opaque "#FF0000" -fill white -opaque "#FF0000" -format '%@' info:)
    IFS='x+' read -r bw bh bx by <<< "$box"
    [ "$bw" -ge 10 ] && [ "$bh" -ge 10 ] || fail "no magnifier square in the quarter at $qx,$qy opposite $1,$2 ($box)"
    centre=$(pixel_at $((qx + bx + bw / 2)) $((qy + by + bh / 2)))
    [ "$centre" = "$(desktop_colour "$1" "$2")" ] ||
        fail "the magnifier at $qx,$qy frames $centre, the pixel at $1,$2 is $(desktop_colour "$1" "$2")"
    xdotool key Escape
    wait_capture_gone
    echo "magnifier for $1,$2: square ${bw}x${bh} in the quarter at $qx,$qy framing $centre"
}
