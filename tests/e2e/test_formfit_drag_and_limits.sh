# A press on the client area drags the window when DragMoveable is on; the size limits hold
# against the window manager's own sizing.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/formfit_probe/probe.sh"

start_probe --limits 6000,5100,11750,5100 --place 1500,1500,6045,4740

# Presses a button at a screen point, moves by dx, dy in small steps and lets go.
press_drag() {
    local button=$1 sx=$2 sy=$3 dx=$4 dy=$5
    xdotool mousemove --sync "$sx" "$sy"
    sleep 0.2
    xdotool mousedown "$button"
    sleep 0.2
    for i in 1 2 3 4 5 6 7 8 9 10; do
        xdotool mousemove "$((sx + dx * i / 10))" "$((sy + dy * i / 10))"
        sleep 0.03
    done
    sleep 0.2
    xdotool mouseup "$button"
    sleep 0.4
}

# The same from a point of the client area.
drag_by() {
    client_origin
    press_drag "$1" "$((CX + $2))" "$((CY + $3))" "$4" "$5"
}

# Asks the window manager for a client size and checks the outer size that results.
ask_size() {
    local w=$1 h=$2 expected=$3 why=$4
    xdotool windowsize "$WID" "$w" "$h"
    sleep 0.6
    frame_outer
    [ "$FW,$FH" = "$expected" ] || fail "$why: asked for $w x $h, the outer size is $FW x $FH, not $expected"
}

moved_by() {
    frame_outer
    MX=$((FX - BX)); MY=$((FY - BY))
}

frame_outer; BX=$FX; BY=$FY

# Off: a left press on the client area moves nothing.
drag_by 1 250 200 120 70
moved_by; [ "$MX,$MY" = "0,0" ] || fail "moved by $MX,$MY with DragMoveable off"

probe drag 1
drag_by 1 250 200 120 70
moved_by; [ "$MX,$MY" = "120,70" ] || fail "left drag on the client area moved by $MX,$MY, not 120,70"
BX=$FX; BY=$FY
shot formfit_probe_dragged

# The right button and presses on a child control do not move it.
drag_by 3 250 200 80 40
xdotool key Escape
moved_by; [ "$MX,$MY" = "0,0" ] || fail "right drag moved by $MX,$MY"
drag_by 1 40 35 80 40
moved_by; [ "$MX,$MY" = "0,0" ] || fail "drag on the button moved by $MX,$MY"

# Limits: 6000 x 5100 .. 11750 x 5100 twips at 15 twips a pixel are 400 x 340 .. 783 x 340 outer.
frame_outer
[ "$FH" = 340 ] || fail "outer height $FH, not 340"
ask_size 1100 700 783,340 "maximum"
ask_size 100 100 400,340 "minimum"

# Dragging the frame's bottom-right corner as a person would.
frame_outer
press_drag 1 "$((FX + FW - 2))" "$((FY + FH - 2))" 600 300
sleep 0.2
frame_outer
[ "$FW,$FH" = "783,340" ] || fail "dragging the corner out gave $FW x $FH, not 783 x 340"
shot formfit_probe_widest

# A smaller maximum set in the running program leaves the window as it is until it is next
# sized; from then on it holds.
probe maxwidth 9000
sleep 0.3
frame_outer
[ "$FW,$FH" = "783,340" ] || fail "MaxWidth 9000 resized the window at once to $FW x $FH"
ask_size 700 315 600,340 "first sizing after MaxWidth 9000"
ask_size 1100 700 600,340 "after MaxWidth 9000"

stop_probe
echo "PASS"
