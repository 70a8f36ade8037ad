# The form-fit control tells the window manager about the taskbar button, topmost and flashing.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/formfit_probe/probe.sh"

start_probe --limits 6000,5100,11750,5100
shot formfit_probe_start

# Taskbar button: goes and comes back while the window stays where it was.
frame_outer; x0=$FX; y0=$FY
has_state _NET_WM_STATE_SKIP_TASKBAR && fail "skip-taskbar before asked: $(net_wm_state)"
probe taskbar 0
echo "$REPLY_LINE" | grep -q "taskbar=0" || fail "ShowInTaskbar still true: $REPLY_LINE"
wait_state has _NET_WM_STATE_SKIP_TASKBAR
# The window is mapped anew; give the window manager a moment to frame it again.
for _ in $(seq 40); do
    frame_outer
    [ "$FX,$FY" = "$x0,$y0" ] && break
    sleep 0.05
done
[ "$FX,$FY" = "$x0,$y0" ] || { xdotool getwindowgeometry "$WID"; xwininfo -id "$WID" | grep -E "Map State|Absolute"; xprop -id "$WID" _NET_FRAME_EXTENTS WM_STATE; fail "window moved from $x0,$y0 to $FX,$FY when its taskbar button went"; }
probe taskbar 1
wait_state not _NET_WM_STATE_SKIP_TASKBAR

# Topmost.
probe topmost 1
wait_state has _NET_WM_STATE_ABOVE
probe topmost 0
wait_state not _NET_WM_STATE_ABOVE

# Flashing sets and clears the urgency hint with the phase.
is_urgent && fail "urgent before flashing"
probe interval 3
probe flash 1
seen_on=0; seen_off=0
for _ in $(seq 40); do
    if is_urgent; then seen_on=$((seen_on + 1)); else seen_off=$((seen_off + 1)); fi
    sleep 0.05
done
[ "$seen_on" -gt 3 ] && [ "$seen_off" -gt 3 ] || fail "urgency did not alternate: on $seen_on, off $seen_off"
probe flash 0

# Topmost set on a hidden window shows it in the topmost band without giving it the focus.
probe hide
for _ in $(seq 40); do xwininfo -id "$WID" | grep -q IsViewable || break; sleep 0.05; done
probe topmost 1
# Qt gives a hidden window whose topmost state changed a new native window when it shows it.
find_probe_window 60 || fail "topmost did not show the hidden window"
wait_state has _NET_WM_STATE_ABOVE
sleep 0.3
active=$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')
[ "$((active))" -ne "$WID" ] || fail "topmost activated the window it showed"

stop_probe
echo "PASS"
