#!/usr/bin/env bash
# A key pick with the pointer resting where the compositor last told of it in another window: one
# pick by click, the pointer moved on over the desktop, then Ctrl+T and Enter without any movement
# over the capture. Enter takes the pixel under the pointer where the capture learnt of it from the
# pointer's entry (sway tells), or picks nothing with a beep; never the last capture's place.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal
start_gradient_and_app

# The first pick, by click at one pixel of the gradient.
pointer_at 100 100
ctrl_key t
wait_capture
glide 100 100 "$(centre $((150 * SCALE)))" "$(centre $((60 * SCALE)))"
sleep 0.1
click
wait_capture_gone
saved_pick
[ "$PICKED" = "$(gradient_value $((150 * SCALE)) $((60 * SCALE)))" ] || fail "the first pick took $PICKED"
first=$PICKED

# The pointer rests elsewhere over the gradient; the next capture opens under it.
x=$((40 * SCALE + 1)); y=$((120 * SCALE + 1))
pointer_at "$(centre "$x")" "$(centre "$y")"
sleep 0.3
before=$(beeps)
ctrl_key t
wait_capture
sleep 0.3
key -k Return
sleep 0.3
if [ -n "$(fullscreen_window)" ]; then
    # Nothing known of the pointer: a beep, and the pick goes on until the pointer moves.
    [ "$(beeps)" -eq $((before + 1)) ] || fail "Enter with no place known: $(($(beeps) - before)) beeps, want 1"
    key -k Escape
    wait_capture_gone
    echo "Enter before the pointer's place was known beeped"
else
    saved_pick
    [ "$PICKED" != "$first" ] || fail "Enter picked the last capture's place again"
    # The portal's picture has the pointer drawn in it: the pixel is the one under the pointer in a
    # picture taken the same way with the pointer where it rests.
    grim -c "$E2E_DIR/rest.png"
    rgb=$(pixel_of "$E2E_DIR/rest.png" "$x" "$y")
    want=$((0x${rgb:0:2} + 256 * 0x${rgb:2:2} + 65536 * 0x${rgb:4:2}))
    [ "$PICKED" = "$want" ] || fail "Enter at rest picked $PICKED, want $want (#$rgb)"
    echo "Enter at rest picked the pixel under the pointer"
fi
echo "PASS"
