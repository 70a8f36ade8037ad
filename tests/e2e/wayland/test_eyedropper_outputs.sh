#!/usr/bin/env bash
# Two outputs under Wayland, the second at scale 2 to the right of the first: the capture covers
# each output with a full-screen window of its own, and picks on either output take exactly the
# device pixel under the pointer (a window on each output whose every device pixel names its place).
source "$E2E_BIN/wayland_lib.sh"
swaymsg -q create_output
swaymsg -q output HEADLESS-2 resolution 1280x1024 position 1280 0 scale 2
start_real_portal

gradients=()
for corner in "0 0" "1280 0"; do
    "$E2E_BIN/gradient_window" 200 150 > /dev/null 2>&1 &
    bg_pids+=($!)
    gradients+=($!)
    for _ in $(seq 200); do [[ $(swaymsg -t get_tree) == *"\"pid\": $!,"* ]] && break; sleep 0.05; done
    swaymsg -q "[pid=$!] floating enable, border none, move absolute position $corner"
done
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" 16777215
start_app "$APP_DIR"
swaymsg -q "[pid=$APP_PID] move absolute position $((1280 - WW - 4)) $((1024 - WH - 30))"
sleep 0.5
PICKED=16777215

pick() { # output_x output_scale device_x device_y (device pixels of that output)
    local lx ly
    lx=$(awk -v o="$1" -v s="$2" -v p="$3" 'BEGIN { print o + (p + 0.5) / s }')
    ly=$(awk -v s="$2" -v p="$4" 'BEGIN { print (p + 0.5) / s }')
    pointer_at 600 700
    ctrl_key t
    wait_capture
    glide 600 700 "$lx" "$ly"
    sleep 0.1
    click
    wait_capture_gone
    # A pick ended on the other output leaves the keyboard there, and under Wayland the program
    # may not take it back: the compositor gives it to the main window for Ctrl+S.
    swaymsg -q "[pid=$APP_PID] focus"
    saved_pick
    [ "$PICKED" = "$(gradient_value "$3" "$4")" ] ||
        fail "output at $1, device pixel $3,$4: picked $PICKED, want $(gradient_value "$3" "$4")"
}

# Both outputs covered, each by a full-screen window of the program at that output's place.
pointer_at 600 700
ctrl_key t
wait_capture
sleep 0.5
covers=$(windows | awk -F'\t' '$3 == 1 { print $2 }' | sort | tr '\n' ';')
echo "capture windows: $covers"
[ "$covers" = "0 0 1280 1024;1280 0 640 512;" ] || fail "the capture windows cover $covers"
key -k Escape
wait_capture_gone

for i in 0 1 2 3; do pick 0 1 $((101 + i)) 61; done
for i in 0 1 2 3; do pick 1280 2 $((61 + i)) $((31 + i)); done

# The keyboard with the other output's picture, a window of its own: the arrows nudge there and
# Enter picks, as on the first.
pointer_at 600 700
ctrl_key t
wait_capture
glide 600 700 "$(awk 'BEGIN { print 1280 + 70.5 / 2 }')" "$(awk 'BEGIN { print 40.5 / 2 }')"
swaymsg -q focus output HEADLESS-2
sleep 0.3
key -k Right -k Right -k Down
sleep 0.2
key -k Return
wait_capture_gone
swaymsg -q "[pid=$APP_PID] focus"
saved_pick
[ "$PICKED" = "$(gradient_value 72 41)" ] || fail "keys on the second output picked $PICKED, want $(gradient_value 72 41)"
echo "PASS"
