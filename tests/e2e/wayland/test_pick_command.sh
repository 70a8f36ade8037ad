#!/usr/bin/env bash
# hueloom --pick under Wayland: sway's copy of its output is frozen full-screen, and a click prints
# exactly the device pixel under the pointer of a window whose every device pixel names its place;
# started with the pointer already over the target (a key binding), Enter without a movement prints
# the pixel under the pointer, not the pointer. Esc prints nothing and ends with 1. No picture file
# is written anywhere. Then a portal of the test's own that refuses takes the real one's place: the
# compositor's own copy does not ask it, and the pick goes on as before.
source "$E2E_BIN/wayland_lib.sh"
start_real_portal
start_gradient
sleep 0.5
[ "$(pixel_at 7 5)" = "$(gradient_rgb 7 5)" ] || fail "the gradient is not at the corner: $(pixel_at 7 5)"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
command_pick() { # args...
    ( cd "$APP_DIR" && exec ./hueloom --pick "$@" > "$E2E_DIR/stdout" 2> "$E2E_DIR/stderr" ) &
    APP_PID=$!
}
end_pick() {
    STATUS=0
    wait "$APP_PID" || STATUS=$?
    APP_PID=""
}

x=$((57 * SCALE + 1)); y=$((43 * SCALE + 1))
pointer_at 300 300
command_pick --format hex
wait_capture
glide 300 300 "$(centre "$x")" "$(centre "$y")"
sleep 0.1
click
end_pick
[ "$STATUS" -eq 0 ] || fail "--pick ended with $STATUS: $(cat "$E2E_DIR/stderr")"
[ "$(cat "$E2E_DIR/stdout")" = "$(gradient_rgb "$x" "$y")" ] ||
    fail "--pick at device $x,$y printed '$(cat "$E2E_DIR/stdout")', the pixel is $(gradient_rgb "$x" "$y")"
echo "--pick --format hex at device $x,$y: $(cat "$E2E_DIR/stdout")"

# At rest: the pointer stands over the target when the pick starts.
x=$((131 * SCALE + 1)); y=$((97 * SCALE + 1))
pointer_at "$(centre "$x")" "$(centre "$y")"
sleep 0.3
command_pick --format hex
wait_capture
sleep 0.3
key -k Return
end_pick
[ "$STATUS" -eq 0 ] || fail "--pick at rest ended with $STATUS: $(cat "$E2E_DIR/stderr")"
[ "$(cat "$E2E_DIR/stdout")" = "$(gradient_rgb "$x" "$y")" ] ||
    fail "--pick at rest over device $x,$y printed '$(cat "$E2E_DIR/stdout")', the pixel is $(gradient_rgb "$x" "$y")"
echo "--pick at rest over device $x,$y: $(cat "$E2E_DIR/stdout")"
[ ! -e /tmp/out.png ] || fail "a picture file was written: /tmp/out.png"

command_pick
wait_capture
key -k Escape
end_pick
[ "$STATUS" -eq 1 ] && [ ! -s "$E2E_DIR/stdout" ] || fail "Esc: status $STATUS, printed '$(cat "$E2E_DIR/stdout")'"
echo "Esc: status 1, nothing printed"
[ "$(ls -A "$APP_DIR")" = hueloom ] || fail "--pick left files beside the program: $(ls -A "$APP_DIR")"

# The real portal makes way for one that refuses; the pick does not ask it.
for p in "${bg_pids[@]:0:3}"; do kill "$p" 2> /dev/null || true; done
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null |
        grep -q 'boolean false' && break
    sleep 0.05
done
start_fake_portal 1
command_pick
wait_capture
key -k Escape
end_pick
[ "$STATUS" -eq 1 ] || fail "with a refusing portal: status $STATUS, $(cat "$E2E_DIR/stderr")"
! grep -q asked "$E2E_DIR/fake-portal.out" || fail "the pick asked the portal: $(cat "$E2E_DIR/fake-portal.out")"
echo "a refusing portal is not asked: the compositor's copy is frozen, Esc ends with 1"
echo "PASS"
