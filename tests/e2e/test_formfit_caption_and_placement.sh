# Caption buttons taken away by the stored design values, and the centring and fitting methods,
# on a real window manager.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/formfit_probe/probe.sh"

start_probe --stored MaxButton=0 --stored CloseButton=0 --limits 6000,5100,11750,5100
shot formfit_probe_no_close

# _MOTIF_WM_HINTS: flags, functions, decorations. Close is function 32, maximize function 16 and
# decoration 64.
hints=$(xprop -id "$WID" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ' ')
IFS=, read -r _ functions decorations _ <<< "$hints"
[ $((functions & 32)) -eq 0 ] || fail "the window manager may still close the window: $hints"
[ $((functions & 16)) -eq 0 ] && [ $((decorations & 64)) -eq 0 ] || fail "maximize still offered: $hints"
[ $((functions & 8)) -ne 0 ] || fail "minimize went too: $hints"

# Alt+F4 closes nothing.
xdotool windowactivate --sync "$WID"
xdotool key alt+F4
sleep 0.5
kill -0 "$PROBE_PID" 2>/dev/null || fail "Alt+F4 closed a window without Close"
xwininfo -id "$WID" | grep -q IsViewable || fail "window gone after Alt+F4"

# The buttons are design-time values.
probe closebutton 1
[ "$REPLY_LINE" = "error 393" ] || fail "setting CloseButton while running answered: $REPLY_LINE"

# Centred on the 1280 x 1024 screen: (19200 - 6045) \ 2 = 6577 and (15360 - 5100) \ 2 = 5130 twips,
# which are 438 and 342 pixels.
probe center
sleep 0.3
frame_outer
[ "$FX,$FY" = "438,342" ] || fail "centred frame at $FX,$FY, not 438,342 ($REPLY_LINE)"

# Fitted to the work area (no panel: the whole screen), beyond the maximum, which holds again
# from the next sizing.
probe fitwork
sleep 0.5
frame_outer
[ "$FX,$FY,$FW,$FH" = "0,0,1280,1024" ] || fail "fitted frame $FX,$FY $FW x $FH ($REPLY_LINE)"
echo "$REPLY_LINE" | grep -q "maxfix=1" || fail "MaxFix not restored: $REPLY_LINE"
xdotool windowsize "$WID" 1000 600
sleep 0.6
frame_outer
[ "$FW,$FH" = "783,340" ] || fail "sized after the fit: $FW x $FH, not 783 x 340"

stop_probe
echo "PASS"
