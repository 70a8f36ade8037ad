#!/usr/bin/env bash
# The Help menu: the help file beside the program opens at its contents and at its keyword index,
# in one viewer window that does not keep the program alive and closes with Esc and Ctrl+W; a
# missing help file and one nested too deep are reported; the About box opens centred on the main
# window, also partly off the screen, and closes with Esc.
source "$E2E_LIB"

# Titles are compared as bytes: xdotool's own name patterns do not take Japanese text.
titled() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '.' 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
    done
    return 0
}
viewer_windows() { titled "Hueloom ヘルプ"; }
# The Help menu opened with the mouse (test_secondary_windows.sh opens it with Alt+H).
help_menu() {
    xdotool windowactivate --sync "$WID"
    client_geometry "$WID"
    xdotool mousemove $((X + 215)) $((Y + 10)) click 1 # the fourth title, after File, Edit and View
    sleep 0.4
    xdotool key "$1"
}
wait_viewer() {
    VIEWER=""
    for _ in $(seq 100); do
        VIEWER=$(viewer_windows | head -n1)
        [ -n "$VIEWER" ] && return 0
        sleep 0.05
    done
    fail "the help viewer did not appear"
}

about_window() { titled "バージョン情報" | head -n1; }
open_about() {
    help_menu a
    ABOUT=""
    for _ in $(seq 100); do
        ABOUT=$(about_window)
        [ -n "$ABOUT" ] && break
        sleep 0.05
    done
    [ -n "$ABOUT" ] || fail "the About box did not appear"
    sleep 0.5
}
check_centred() {
    frame_geometry "$WID"
    local mx=$((FX + FW / 2)) my=$((FY + FH / 2))
    frame_geometry "$ABOUT"
    local ax=$((FX + FW / 2)) ay=$((FY + FH / 2))
    echo "main centre $mx,$my; About frame ${FW}x${FH} at $FX,$FY, centre $ax,$ay"
    [ $((ax - mx)) -ge -2 ] && [ $((ax - mx)) -le 2 ] && [ $((ay - my)) -ge -2 ] && [ $((ay - my)) -le 2 ] ||
        fail "the About box is not centred on the main window"
}
close_with_esc() {
    xdotool key Escape
    for _ in $(seq 60); do [ -z "$(about_window)" ] && return 0; sleep 0.05; done
    fail "Esc did not close the About box"
}

mkdir -p "$E2E_DIR/app"
cp "$(dirname "$HUELOOM_BIN")/Hueloom.hlp" "$E2E_DIR/app/"
start_app "$E2E_DIR/app"

# Help > Contents: the menu's access key chooses the item.
help_menu c
wait_viewer
sleep 0.5
echo "viewer: $VIEWER"
shot help-contents

# Help > Keyword: the same window, now at the index; type the start of a reading and open it.
help_menu i
sleep 0.8
[ "$(viewer_windows | wc -l)" -eq 1 ] || fail "more than one viewer window"
[ "$(viewer_windows | head -n1)" = "$VIEWER" ] || fail "the keyword command opened another window"
active=$(xdotool getactivewindow)
[ "$active" = "$VIEWER" ] || fail "the viewer was not brought to the front ($active)"
shot help-index
xdotool type --delay 80 "ctrl+t"
sleep 0.3
xdotool key Return
sleep 0.5
shot help-index-typed

# Esc and Ctrl+W close the viewer.
wait_viewer_gone() {
    for _ in $(seq 60); do [ -z "$(viewer_windows)" ] && return 0; sleep 0.05; done
    fail "$1 did not close the viewer"
}
xdotool windowactivate --sync "$VIEWER" key Escape
wait_viewer_gone Esc
help_menu c
wait_viewer
sleep 0.5
xdotool windowactivate --sync "$VIEWER" key ctrl+w
wait_viewer_gone Ctrl+W
help_menu c
wait_viewer
sleep 0.5

# With the viewer still open, closing the main window ends the program.
close_app
echo "program ended with the viewer open"

# Without a help file the command says so and nothing opens.
mkdir -p "$E2E_DIR/bare"
start_app "$E2E_DIR/bare"
help_menu c
box=""
for _ in $(seq 100); do
    box=$(titled Hueloom | head -n1)
    [ -n "$box" ] && break
    sleep 0.05
done
[ -n "$box" ] || fail "no message for the missing help file"
sleep 0.3
shot help-missing
[ -z "$(viewer_windows)" ] || fail "a viewer opened without a help file"
xdotool key Return
sleep 0.4
[ -z "$(titled Hueloom)" ] ||
    fail "the message did not close with Enter"
close_app

# A help file nested 200,000 elements deep is refused with a message; the program stays.
mkdir -p "$E2E_DIR/deep"
python3 -c "import sys; sys.stdout.write('<helpfile><topic id=\"a\"><body>' + '<b>' * 200000 + '</b>' * 200000 + '</body></topic></helpfile>')" \
    > "$E2E_DIR/deep/Hueloom.hlp"
start_app "$E2E_DIR/deep"
xdotool windowactivate --sync "$WID" key F1
box=""
for _ in $(seq 100); do
    box=$(titled Hueloom | head -n1)
    [ -n "$box" ] && break
    sleep 0.05
done
[ -n "$box" ] || fail "no message for the help file nested too deep"
shot help-too-deep
[ -z "$(viewer_windows)" ] || fail "a viewer opened for the help file nested too deep"
xdotool key Return
sleep 0.4
kill -0 "$APP_PID" || fail "the program ended on the help file nested too deep"
close_app

# The About box, centred on the main window wherever it is.
start_app "$E2E_DIR/bare"
for place in "" "1000 900" "-100 -20"; do # the Help title stays on the screen
    if [ -n "$place" ]; then
        xdotool windowmove --sync "$WID" $place
        sleep 0.5
    fi
    open_about
    check_centred
    shot "about${place:+-${place// /_}}"
    # Modal: the box keeps the focus until it closes.
    [ "$(xdotool getactivewindow)" = "$ABOUT" ] || fail "the About box is not the active window"
    # A fixed border: asking for another size changes nothing.
    frame_geometry "$ABOUT"
    before="${FW}x${FH}"
    xdotool windowsize "$ABOUT" 500 300
    sleep 0.3
    frame_geometry "$ABOUT"
    [ "${FW}x${FH}" = "$before" ] || fail "the About box was resized to ${FW}x${FH}"
    close_with_esc
done
kill -0 "$APP_PID" || fail "the program ended with the About box"
close_app
echo "PASS"
