#!/usr/bin/env bash
# Drag and drop and undo as a user does them: a colour dragged from a cell with the mouse (pressed
# and held still first) and dropped on another cell paints that cell; Ctrl+Z takes the drop back.
# A block painted by an eyedropper pick comes back whole with Ctrl+Z, and Ctrl+Y paints it again.
source "$E2E_LIB"

BLUE_VALUE=$((0x33 + 256 * 0x66 + 65536 * 0xCC)) # 3366CC
# Cell (col, row) is key 10 * col + row + 1. Column 1 is blue; cells of the block at columns 5-7,
# rows 2-4 each have a colour of their own; cell 0,0 (current at start) is red.
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
block_value() { echo $(( (($1 * 30) << 16) + (($2 * 50) << 8) + 17 )); }
{
    echo "[SelectColor]"
    for n in $(seq 1 500); do
        c=$(((n - 1) / 10)); r=$(((n - 1) % 10))
        if [ "$n" -eq 1 ]; then v=255
        elif [ "$c" -eq 1 ]; then v=$BLUE_VALUE
        elif [ "$c" -ge 5 ] && [ "$c" -le 7 ] && [ "$r" -ge 2 ] && [ "$r" -le 4 ]; then v=$(block_value "$c" "$r")
        else v=16777215; fi
        echo "SC_$(printf %03d "$n")=$v"
    done
} > "$APP_DIR/hueloom.hlm"
start_on_palette

# --- a colour dragged from the current cell (held still first) onto another cell ---------------
x0=$(cell_x 0); y0=$(cell_y 0); x1=$(cell_x 3); y1=$(cell_y 6)
xdotool mousemove "$x0" "$y0" sleep 0.2 mousedown 1 sleep 0.6
for i in $(seq 1 12); do
    xdotool mousemove $((x0 + (x1 - x0) * i / 12)) $((y0 + (y1 - y0) * i / 12)) sleep 0.05
done
sleep 0.3
shot dragging
xdotool mouseup 1
sleep 0.5
shot dropped
[ "$(cell_pixel 3 6)" = FF0000 ] || fail "the drop left $(cell_pixel 3 6) in cell 3,6"
[ "$(cell_pixel 0 0)" = FF0000 ] || fail "the dragged cell changed to $(cell_pixel 0 0)"
save_palette
expect_cell 3 6 255 "after the drop"
xdotool key ctrl+z
sleep 0.3
[ "$(cell_pixel 3 6)" = FFFFFF ] || fail "Ctrl+Z left $(cell_pixel 3 6) in cell 3,6"
echo "drag and drop between cells, and its undo: ok"

# --- Ctrl+Z after an eyedropper pick over a block ---------------------------------------------
xdotool mousemove "$(cell_x 5)" "$(cell_y 2)" sleep 0.2 mousedown 1 sleep 0.2 \
    mousemove "$(cell_x 6)" "$(cell_y 3)" sleep 0.1 mousemove "$(cell_x 7)" "$(cell_y 4)" sleep 0.2 mouseup 1
sleep 0.3
tx=$(cell_x 1); ty=$(cell_y 5)
xdotool key ctrl+t
for _ in $(seq 100); do
    [ -n "$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom$' 2>/dev/null)" ] && break
    sleep 0.05
done
for i in $(seq 0 10); do xdotool mousemove $((200 + (tx - 200) * i / 10)) $((150 + (ty - 150) * i / 10)); sleep 0.02; done
sleep 0.3
xdotool click 1
for _ in $(seq 100); do
    [ -z "$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom$' 2>/dev/null)" ] && break
    sleep 0.05
done
sleep 0.3
xdotool windowactivate --sync "$WID" 2>/dev/null || true
shot picked
save_palette
for c in 5 6 7; do for r in 2 3 4; do expect_cell "$c" "$r" "$BLUE_VALUE" "after the pick"; done; done
xdotool key ctrl+z
sleep 0.3
shot undone
save_palette
for c in 5 6 7; do for r in 2 3 4; do expect_cell "$c" "$r" "$(block_value "$c" "$r")" "after Ctrl+Z"; done; done
cmp -s <(grep '^SC_' "$APP_DIR/hueloom.hlm") <(grep '^SC_' "$E2E_DIR/original.hlm") ||
    fail "after both undos the palette differs from the one opened"
xdotool key ctrl+y
sleep 0.3
save_palette
for c in 5 6 7; do for r in 2 3 4; do expect_cell "$c" "$r" "$BLUE_VALUE" "after Ctrl+Y"; done; done
echo "Ctrl+Z and Ctrl+Y after an eyedropper pick over a block: ok"
close_app
echo "PASS"
