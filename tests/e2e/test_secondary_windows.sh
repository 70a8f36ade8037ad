#!/usr/bin/env bash
# At scale 2 on the 1280 x 1024 screen: Alt+H opens the Help menu (not the HTML box), its contents
# entry opens the help viewer over the main window and inside the screen, with the program's icon,
# and the file dialog of Open does the same.
source "$E2E_LIB"
export QT_SCALE_FACTOR=2

mkdir -p "$E2E_DIR/app"
cp "$(dirname "$HUELOOM_BIN")/Hueloom.hlp" "$E2E_DIR/app/"
start_app "$E2E_DIR/app"
frame_geometry "$WID"
MX=$((FX + FW / 2)); MY=$((FY + FH / 2))
echo "main window $FX,$FY ${FW}x$FH"

# The program's window titled as given (a whole-title pattern), once it is mapped. Matching the
# title keeps a menu closing or a tooltip opening at that moment from being taken for it.
titled_window() { # pattern
    wait_window "$1"
    [ "$FOUND" != "$WID" ] || fail "the main window is titled '$1'"
    echo "$FOUND"
}

# The window's frame lies inside the screen and over the main window's centre.
expect_over_main() { # window what
    frame_geometry "$1"
    echo "$2 $FX,$FY ${FW}x$FH"
    [ "$FX" -ge 0 ] && [ "$FY" -ge 0 ] && [ $((FX + FW)) -le 1280 ] && [ $((FY + FH)) -le 1024 ] \
        || fail "$2 reaches off the screen: $FX,$FY ${FW}x$FH"
    [ "$MX" -ge "$FX" ] && [ "$MX" -lt $((FX + FW)) ] && [ "$MY" -ge "$FY" ] && [ "$MY" -lt $((FY + FH)) ] \
        || fail "$2 is not over the main window"
}

xdotool windowactivate --sync "$WID"
xdotool key alt+h
sleep 0.5
shot help_menu
xdotool key c
viewer=$(titled_window '^Hueloom ヘルプ$')
sleep 0.5
shot help_viewer
expect_over_main "$viewer" "help viewer"
main_icon=$(xprop -id "$WID" _NET_WM_ICON | md5sum)
viewer_icon=$(xprop -id "$viewer" _NET_WM_ICON | md5sum)
# Matched in the captured text: grep -q on the pipe quits at the first line, and xprop, still
# writing the icon's thousands of numbers, dies of SIGPIPE, which pipefail reports as no icon.
viewer_icon_text=$(xprop -id "$viewer" _NET_WM_ICON)
[[ $viewer_icon_text == *CARDINAL* ]] || fail "the help viewer has no icon"
[ "$main_icon" = "$viewer_icon" ] || fail "the help viewer's icon is not the program's"
xdotool windowactivate --sync "$viewer"; xdotool key alt+F4
sleep 0.3

xdotool windowactivate --sync "$WID"
xdotool key ctrl+o
dialog=$(titled_window '^ファイルを開く$')
sleep 0.5
shot open_dialog
expect_over_main "$dialog" "file dialog"
xdotool key Escape
sleep 0.3
# Had the HTML box taken Alt+H and the "c", a cell would be painted and closing would ask.
close_app
echo PASS
