#!/usr/bin/env bash
# Arrow keys under Wayland, where no program may move the pointer: the crosshair drawn inside the
# picture moves by one device pixel (Shift: ten) while the pointer stays, the magnifier follows, and
# Enter picks the crosshair's pixel; moving the pointer again brings the crosshair back to it. The
# keys start from where the pointer is even after a jump to the place the last capture saw it
# leave, which Qt reports as no movement at all (tablets and remote desktops jump so).
source "$E2E_BIN/wayland_lib.sh"
start_real_portal
start_gradient_and_app

pick_by_keys() { # x y keys... : pointer over device pixel (x, y), the keys, then Enter
    local x=$1 y=$2
    shift 2
    pointer_at 100 100
    ctrl_key t
    wait_capture
    glide 100 100 "$(centre "$x")" "$(centre "$y")"
    sleep 0.2
    key "$@"
    sleep 0.3
    shot nudged
    key -k Return
    wait_capture_gone
    saved_pick
}
x=$((40 * SCALE + 1)); y=$((30 * SCALE + 1))
pick_by_keys "$x" "$y" -k Right -k Right -k Right -k Down
want=$(gradient_value $((x + 3)) $((y + 1)))
[ "$PICKED" = "$want" ] || fail "Right x3, Down from $x,$y picked $PICKED, want $want ($((x + 3)),$((y + 1)))"
# The crosshair was drawn at the nudged pixel: black on its arms one pixel beside the clear row
# and column through it.
cx=$((x + 3)); cy=$((y + 1))
for p in "$((cx + 5)) $((cy - 1))" "$((cx + 5)) $((cy + 1))" "$((cx - 1)) $((cy + 5))" "$((cx + 1)) $((cy - 5))"; do
    read -r px py <<< "$p"
    [ "$(pixel_of "$E2E_DIR/nudged.png" "$px" "$py")" = 000000 ] || fail "no crosshair arm at $px,$py"
done
[ "$(pixel_of "$E2E_DIR/nudged.png" $((cx + 5)) "$cy")" = "$(gradient_rgb $((cx + 5)) "$cy")" ] ||
    fail "the crosshair's middle row is not clear"
echo "nudged pick: $PICKED at $cx,$cy"

pick_by_keys "$x" "$y" -M shift -k Left -m shift -k Up
want=$(gradient_value $((x - 10)) $((y - 1)))
[ "$PICKED" = "$want" ] || fail "Shift+Left, Up picked $PICKED, want $want"

# The last capture ended with the pointer over (x, y). Parked elsewhere, a new capture opens there;
# one jump back to (x, y), Right, and a click take (x + 1, y), not the park place plus one.
px=$((120 * SCALE + 1)); py=$((90 * SCALE + 1))
pointer_at "$(centre "$px")" "$(centre "$py")"
sleep 0.3
ctrl_key t
wait_capture
sleep 0.3
pointer_at "$(centre "$x")" "$(centre "$y")"
sleep 0.2
key -k Right
sleep 0.2
key -k Return
wait_capture_gone
saved_pick
want=$(gradient_value $((x + 1)) "$y")
[ "$PICKED" = "$want" ] ||
    fail "a jump to the last capture's place, Right: picked $PICKED, want $want ($((x + 1)),$y; the park place plus one is $(gradient_value $((px + 1)) "$py"))"
echo "after a jump to the last place: $PICKED at $((x + 1)),$y"
echo "PASS"
