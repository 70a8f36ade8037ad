#!/usr/bin/env bash
# Cut, copy, paste and delete as a user does them: a block dragged out in the grid, copied and
# pasted with the keys, a cell cut from the grid's pop-up menu with the right button, and the HTML
# and VB boxes copying and pasting through the system clipboard. Ctrl+S writes what the grid holds.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
# A 2 x 2 block at columns 2-3, rows 1-2: red, green / blue, black (shown as the grid holds it,
# 010000). Key = 10 * column + row + 1.
printf '[SelectColor]\nSC_022=255\nSC_032=65280\nSC_023=16711680\nSC_033=0\n' > "$APP_DIR/hueloom.hlm"
start_app "$APP_DIR"
client_geometry "$WID"

find_grid
# The code boxes sit in the editor's frame (3240 twips down), at 630, 300 and 630, 660 inside it.
HTML_X=$((X + 2 + 42 + 31)); HTML_Y=$((Y + MENU_OFFSET + 216 + 20 + 9))
VB_X=$HTML_X; VB_Y=$((Y + MENU_OFFSET + 216 + 44 + 9))

# Every key white except the ones given as NNN=VALUE.
expect_file() {
    local -A want=() have=()
    local kv key value
    for kv in "$@"; do want[${kv%%=*}]=${kv#*=}; done
    while IFS='=' read -r key value; do
        [[ $key == SC_* ]] && have[${key#SC_}]=${value%$'\r'}
    done < "$APP_DIR/hueloom.hlm"
    for key in $(seq -f '%03g' 1 500); do
        [ "${have[$key]:-missing}" = "${want[$key]:-16777215}" ] ||
            fail "SC_$key is '${have[$key]:-missing}', want ${want[$key]:-16777215}"
    done
}

# 1. Drag from the lower-right cell of the block to its upper-left, copy, click another cell,
#    paste, delete the current cell, save.
shot opened
[ "$(cell_pixel 3 2)" = 010000 ] && [ "$(cell_pixel 2 1)" = FF0000 ] ||
    fail "the palette did not open: cells show $(cell_pixel 3 2) and $(cell_pixel 2 1) (border $GRID_BORDER, lines ${LINES[*]})"
xdotool mousemove "$(cell_x 3)" "$(cell_y 2)" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove "$(cell_x 3)" "$(cell_y 1)" sleep 0.1 mousemove "$(cell_x 2)" "$(cell_y 1)" sleep 0.2 mouseup 1
sleep 0.3
xdotool key ctrl+c
sleep 0.2
xdotool mousemove "$(cell_x 10)" "$(cell_y 5)" click 1
sleep 0.3
xdotool key ctrl+v
sleep 0.4
shot pasted
for expected in "10 5 FF0000" "11 5 00FF00" "10 6 0000FF" "11 6 010000"; do
    read -r c r colour <<< "$expected"
    [ "$(cell_pixel "$c" "$r")" = "$colour" ] || fail "after the paste cell $c,$r shows $(cell_pixel "$c" "$r"), want $colour"
done
xdotool key Delete
sleep 0.3
save_palette
expect_file 022=255 032=65280 023=16711680 033=0 116=65280 107=16711680 117=0
echo "drag, copy, paste, delete and save: ok"

# 2. The pop-up menu: right-click the red cell (after making it current) and choose Cut with the
#    right button; the red then pastes elsewhere.
xdotool mousemove "$(cell_x 2)" "$(cell_y 1)" click 1
sleep 0.3
xdotool mousedown 3 sleep 0.1 mouseup 3
sleep 0.6
shot popup
# Cut is the fourth entry, below Undo, Redo and a separator.
xdotool mousemove_relative 40 64 sleep 0.3 mousedown 3 sleep 0.1 mouseup 3
sleep 0.5
[ "$(cell_pixel 2 1)" = FFFFFF ] || fail "Cut from the pop-up left $(cell_pixel 2 1) in the cell"
xdotool mousemove "$(cell_x 15)" "$(cell_y 0)" click 1
sleep 0.3
xdotool key ctrl+v
sleep 0.3
save_palette
expect_file 151=255 032=65280 023=16711680 033=0 116=65280 107=16711680 117=0
echo "cut from the pop-up with the right button: ok"

# 3. The HTML box: typed text copied to the system clipboard with Ctrl+C; Del with nothing
#    selected deletes nothing; Ctrl+V pastes the clipboard's code, which paints the cell.
xdotool mousemove "$(cell_x 6)" "$(cell_y 8)" click 1   # cell 6,8 is key 069
sleep 0.3
xdotool mousemove "$HTML_X" "$HTML_Y" click 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 60 "12ab34"
sleep 0.3
xdotool key ctrl+a ctrl+c
sleep 0.3
clip=$(xclip -o -selection clipboard)
[ "$clip" = 12ab34 ] || fail "Ctrl+C in the HTML box put '$clip' on the clipboard"
[ "$(cell_pixel 6 8)" = 12AB34 ] || fail "typing did not paint the cell: $(cell_pixel 6 8)"
# Each Edit command ends by showing the current cell's code, now in capitals.
xdotool key End Delete Home Delete
sleep 0.2
xdotool key ctrl+a ctrl+c
sleep 0.3
clip=$(xclip -o -selection clipboard)
[ "$clip" = 12AB34 ] || fail "Del without a selection left '$clip' in the box"
printf '00ff80' | xclip -i -selection clipboard
sleep 0.2
xdotool key ctrl+a ctrl+v
sleep 0.4
shot html-pasted
[ "$(cell_pixel 6 8)" = 00FF80 ] || fail "Ctrl+V in the HTML box did not paint the cell: $(cell_pixel 6 8)"
# The VB box is read-only: Ctrl+C copies its code, Ctrl+X cuts nothing.
xdotool mousemove "$VB_X" "$VB_Y" click 1
sleep 0.3
xdotool key ctrl+a ctrl+x
sleep 0.2
[ "$(xclip -o -selection clipboard)" = 00ff80 ] || fail "Ctrl+X in the VB box changed the clipboard"
xdotool key ctrl+a ctrl+c
sleep 0.3
[ "$(xclip -o -selection clipboard)" = '&H80FF00' ] || fail "Ctrl+C in the VB box put '$(xclip -o -selection clipboard)'"
save_palette
expect_file 151=255 032=65280 023=16711680 033=0 116=65280 107=16711680 117=0 069=8453888
echo "the code boxes and the system clipboard: ok"

# 4. The colour dialog: Ctrl+P paints the dragged block with the colour typed into the dialog.
#    A double-click on a cell opens the dialog again; OK with its colour unchanged and Cancel
#    change nothing, so after the save closing asks no question.
xdotool mousemove "$(cell_x 2)" "$(cell_y 4)" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove "$(cell_x 4)" "$(cell_y 5)" sleep 0.2 mouseup 1
sleep 0.3
# Another visible window of the program: the dialog.
other_window() { xdotool search --all --onlyvisible --pid "$APP_PID" --name . 2>/dev/null | grep -vx "$WID" | head -n1 || true; }
wait_dialog() {
    for _ in $(seq 100); do [ -n "$(other_window)" ] && break; sleep 0.05; done
    [ -n "$(other_window)" ] || fail "$1 showed no colour dialog"
    sleep 0.4
}
xdotool key ctrl+p
wait_dialog Ctrl+P
shot colour-dialog
xdotool key alt+h ctrl+a
xdotool type --delay 40 '#123456'
xdotool key Return
sleep 0.5
for c in 2 3 4; do for r in 4 5; do
    [ "$(cell_pixel "$c" "$r")" = 123456 ] || fail "cell $c,$r shows $(cell_pixel "$c" "$r") after the dialog"
done; done
save_palette
# 0x123456 as red + 256 * green + 65536 * blue: 18 + 256 * 52 + 65536 * 86.
expect_file 151=255 032=65280 023=16711680 033=0 116=65280 107=16711680 117=0 069=8453888 \
    025=5649426 026=5649426 035=5649426 036=5649426 045=5649426 046=5649426
for key in Return Escape; do
    xdotool mousemove "$(cell_x 11)" "$(cell_y 6)" click --repeat 2 --delay 80 1
    wait_dialog "a double-click on a cell"
    xdotool key "$key"
    sleep 0.4
    [ -z "$(other_window)" ] || fail "$key did not close the colour dialog"
    [ "$(cell_pixel 11 6)" = 010000 ] || fail "the black cell shows $(cell_pixel 11 6) after $key"
done
echo "the colour dialog: ok"

close_app
echo "PASS"
