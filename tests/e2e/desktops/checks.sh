# The eyedropper's checks on one desktop at one scale, after gnome.sh or kde.sh brought it up.
# Ground truth is the full-screen gradient: device pixel (x, y) is gradient_value x y.
# shellcheck shell=bash
started=$(date +%s)
start_gradient_and_app

# Enter before the pointer moved at all in this session: the capture knows the pointer's place
# only if the compositor told of it when the capture appeared; then Enter takes that pixel,
# otherwise it beeps and the pick goes on. The pointer starts where the compositor puts it.
enter_at_rest() { # what: a label; x y: where the pointer rests, in device pixels, or "unknown"
                   # where no pixel of the gradient is under it
    local what=$1 x=$2 y=$3 before last=$PICKED
    before=$(beeps)
    ctrl_key t
    wait_capture
    sleep 0.3
    key Return
    sleep 0.3
    if [ -n "$(fullscreen_window)" ]; then
        [ "$(beeps)" -eq $((before + 1)) ] || fail "$what: Enter with no place known gave $(($(beeps) - before)) beeps, want 1"
        key Escape
        wait_capture_gone
        echo "$what: Enter picked nothing and beeped once"
    else
        wait_main_window_focused || { windows >&2; fail "$what: the keyboard stayed elsewhere"; }
        saved_pick
        if [ "$x" = unknown ]; then
            echo "$what: Enter picked $PICKED"
            return 0
        fi
        [ "$PICKED" != "$last" ] || fail "$what: Enter picked the last capture's place again"
        [ "$PICKED" = "$(gradient_value "$x" "$y")" ] ||
            fail "$what: Enter picked $PICKED, the pixel under the pointer is $(gradient_value "$x" "$y")"
        echo "$what: Enter picked the pixel under the resting pointer"
    fi
}
# Where the compositor has the pointer now: over the gradient, its pixel is known.
read -r x y <<< "$(pointer_position)"
if [ "$((x / SCALE < WX || x / SCALE >= WX + WW || y / SCALE < WY || y / SCALE >= WY + WH))" = 1 ]; then
    enter_at_rest "first capture, pointer never moved (at $x,$y)" "$x" "$y"
else
    enter_at_rest "first capture, pointer never moved (at $x,$y, over the program's window)" unknown unknown
fi
# From here on nothing may be left on disk (the first beep above may make the sound theme's cache).
touch "$E2E_DIR/before-picks"

# Twenty device pixels in a row and a column, each reached by a move over the capture and clicked.
exact=0
misses=()
pick() { # device x y
    pointer_at $((PICK_X - 30 * SCALE)).5 $((PICK_Y - 20 * SCALE)).5
    ctrl_key t
    wait_capture
    glide_to $((PICK_X - 30 * SCALE)) $((PICK_Y - 20 * SCALE)) $(($1 - 3)) $(($2 - 3))
    aim "$1" "$2"
    sleep 0.1
    click
    wait_capture_gone
    wait_main_window_focused || { windows >&2; fail "after the pick at $1,$2 the keyboard stayed elsewhere"; }
    saved_pick
    if [ "$PICKED" = "$(gradient_value "$1" "$2")" ]; then
        exact=$((exact + 1))
    else
        misses+=("$1,$2: $PICKED, want $(gradient_value "$1" "$2")")
        [ "${#misses[@]}" -gt 1 ] || shot "miss-$1-$2"
    fi
}
for i in $(seq 0 9); do pick $((PICK_X + i)) "$PICK_Y"; done
for i in $(seq 1 10); do pick "$PICK_X" $((PICK_Y + i)); done
echo "moved picks: $exact of 20 exact"
[ "$exact" -eq 20 ] || fail "moved picks missed: ${misses[*]}"

# A click with the pointer resting where it was at Ctrl+T takes the picture's pixel, not the
# pointer's: the desktop's picture leaves the pointer out. (The resting places are whole points.)
x=$((PICK_X + 12)); y=$((PICK_Y + 6))
aim "$x" "$y"
sleep 0.3
ctrl_key t
wait_capture
sleep 0.3
click
wait_capture_gone
wait_main_window_focused || fail "after the pick at rest the keyboard stayed elsewhere"
saved_pick
[ "$PICKED" = "$(gradient_value "$x" "$y")" ] ||
    { shot still; fail "a click at rest at $x,$y picked $PICKED, want $(gradient_value "$x" "$y")"; }
echo "click at rest: the picture's own pixel"

# A key pick after a pick elsewhere, the pointer resting at a new place: never the old place.
x=$((PICK_X + 22)); y=$((PICK_Y + 18))
aim "$x" "$y"
sleep 0.3
enter_at_rest "Enter at rest after a pick elsewhere" "$x" "$y"

# No pick keeps a picture of the screen: nothing new in the user's home or /tmp but the run's own.
new=$(find "$HOME" /tmp \( -path "$E2E_DIR" -o -path "$XDG_RUNTIME_DIR" \) -prune -o -type f \
      -newer "$E2E_DIR/before-picks" -print 2> /dev/null || true)
echo "files made during the picks: $(grep -c . <<< "$new" || true)"
[ -z "$new" ] || fail "files left by the picks: $new"
echo "picks took $(($(date +%s) - started)) s"

if declare -F desktop_checks > /dev/null; then desktop_checks; fi
echo "PASS: $DESKTOP at scale $SCALE"
