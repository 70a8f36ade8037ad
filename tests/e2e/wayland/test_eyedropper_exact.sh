#!/usr/bin/env bash
# Pixel-exact picks under Wayland at the output's scale (SWAY_SCALE): a window whose every device
# pixel names its place lies at the output's corner; the pointer goes to the middle of one device
# pixel after another, along a row and down a column, and each click takes exactly that pixel.
# Once, the pointer rests where it was at Ctrl+T and the click comes without any movement.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal
start_gradient_and_app
touch "$E2E_DIR/before-picks"

pick() { # device x y
    pointer_at 100 100
    ctrl_key t
    wait_capture
    glide 100 100 "$(centre "$1")" "$(centre "$2")"
    sleep 0.1
    click
    wait_capture_gone
    # The keyboard is the main window's again.
    for _ in $(seq 40); do [ -n "$(windows | awk -F'\t' '$1 ~ /^Hueloom - / && $4 == 1')" ] && break; sleep 0.05; done
    [ -n "$(windows | awk -F'\t' '$1 ~ /^Hueloom - / && $4 == 1')" ] || { windows >&2; fail "the keyboard stayed elsewhere"; }
    saved_pick
    local want
    want=$(gradient_value "$1" "$2")
    [ "$PICKED" = "$want" ] || { shot "pick-$1-$2"; fail "device pixel $1,$2: picked $PICKED, want $want"; }
}
x0=$((101 * SCALE)); y0=$((61 * SCALE))
for i in $(seq 0 9); do pick $((x0 + i)) "$y0"; done
for i in $(seq 1 9); do pick "$x0" $((y0 + i)); done

# Still: the capture appears under the resting pointer. The headless compositor draws the pointer
# into every frame, yet the program's copy of the output leaves it out: the click takes the
# gradient's own pixel under it.
x=$((x0 + 13)); y=$((y0 + 7))
pointer_at "$(centre "$x")" "$(centre "$y")"
ctrl_key t
wait_capture
sleep 0.3
click
wait_capture_gone
saved_pick
want=$(gradient_value "$x" "$y")
[ "$PICKED" = "$want" ] || fail "a click without movement at $x,$y picked $PICKED, want $want"
# No pick keeps a picture of the screen: nothing new in the user's home or /tmp but the run's own.
new=$(find "$HOME" /tmp \( -path "$E2E_DIR" -o -path "$XDG_RUNTIME_DIR" \) -prune -o -type f \
      -newer "$E2E_DIR/before-picks" -print 2> /dev/null || true)
[ -z "$new" ] || fail "files left by the picks: $new"
echo "PASS: 20 picks exact at scale $SCALE"
