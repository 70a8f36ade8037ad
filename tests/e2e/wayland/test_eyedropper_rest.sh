#!/usr/bin/env bash
# Picks with the pointer at rest, where it stood when the screen was frozen: a click and Enter
# without any movement over the capture each take the pixel under the pointer, never the
# pointer's own picture (sway draws the pointer into every frame of a headless output) nor the
# last capture's place.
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

# pick_at_rest DEVICE-X DEVICE-Y HOW: the pointer rests over that device pixel of the gradient as the
# capture opens, and HOW (click or Enter) picks without moving it.
pick_at_rest() {
    local x=$1 y=$2 how=$3 before
    pointer_at "$(centre "$x")" "$(centre "$y")"
    sleep 0.3
    before=$(beeps)
    ctrl_key t
    wait_capture
    sleep 0.3
    if [ "$how" = click ]; then click; else key -k Return; fi
    sleep 0.3
    [ -z "$(fullscreen_window)" ] || fail "$how at rest picked nothing ($(($(beeps) - before)) beeps)"
    wait_capture_gone
    saved_pick
    [ "$PICKED" != "$first" ] || fail "$how at rest picked the last capture's place again"
    [ "$PICKED" = "$(gradient_value "$x" "$y")" ] ||
        fail "$how at rest at device $x,$y picked $PICKED, the pixel is $(gradient_value "$x" "$y") (#$(gradient_rgb "$x" "$y"))"
    echo "$how at rest at device $x,$y picked the pixel under the pointer"
}
pick_at_rest $((40 * SCALE + 1)) $((120 * SCALE + 1)) Enter
pick_at_rest $((170 * SCALE + 1)) $((30 * SCALE + 1)) click
echo "PASS"
