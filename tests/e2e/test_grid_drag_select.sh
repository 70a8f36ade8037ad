#!/usr/bin/env bash
# Pressing on the grid and moving at once drags out a block, even from the current cell or another
# cell of the selected block: no cell changes. A press held still on a cell of the block for the
# drag start time drags that cell's colour instead, and the drop paints the cell under the pointer.
source "$E2E_LIB"

BLUE_VALUE=$((0x33 + 256 * 0x66 + 65536 * 0xCC)) # 3366CC
# Cell (col, row) is key 10 * col + row + 1. Cell 0,0 (current at start) is red, column 1 blue.
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
{
    echo "[SelectColor]"
    for n in $(seq 1 500); do
        c=$(((n - 1) / 10))
        if [ "$n" -eq 1 ]; then v=255
        elif [ "$c" -eq 1 ]; then v=$BLUE_VALUE
        else v=16777215; fi
        echo "SC_$(printf %03d "$n")=$v"
    done
} > "$APP_DIR/hueloom.hlm"
start_on_palette

# --- press on the current cell, move to cell 3,3 and release, all within 100 ms ----------------
x0=$(cell_x 0); y0=$(cell_y 0); x3=$(cell_x 3); y3=$(cell_y 3)
quick_drag() {
    local start took
    xdotool mousemove "$x0" "$y0" sleep 0.3
    start=$(date +%s%N)
    xdotool mousedown 1 mousemove $((x0 + 5)) $((y0 + 5)) sleep 0.02 mousemove $(((x0 + x3) / 2)) $(((y0 + y3) / 2)) \
        sleep 0.02 mousemove "$x3" "$y3" sleep 0.02 mouseup 1
    took=$((($(date +%s%N) - start) / 1000000))
    echo "press, three moves and release in $took ms"
    [ "$took" -lt 100 ] || fail "the quick drag took $took ms, over 100"
    sleep 0.5
}
quick_drag
shot quick-drag
xdotool key ctrl+s
sleep 1
cmp -s <(grep '^SC_' "$APP_DIR/hueloom.hlm" | tr -d '\r') <(grep '^SC_' "$E2E_DIR/original.hlm") ||
    fail "dragging out a block from the current cell changed the palette: $(diff <(grep '^SC_' "$APP_DIR/hueloom.hlm" | tr -d '\r') <(grep '^SC_' "$E2E_DIR/original.hlm") | head -n 4 | tr '\n' ' ')"
# The block is the 4 x 4 cells from 0,0 to 3,3: Delete whitens exactly those. (The save put the
# selection back to the current cell, so the block is dragged out again first.)
quick_drag
xdotool key Delete
sleep 0.3
shot deleted
save_palette
while IFS='=' read -r key value; do
    n=$((10#${key#SC_} - 1))
    if [ $((n / 10)) -le 3 ] && [ $((n % 10)) -le 3 ]; then value=16777215; fi
    echo "$key=$value"
done < <(grep '^SC_' "$E2E_DIR/original.hlm") > "$E2E_DIR/expected.txt"
diff <(grep '^SC_' "$APP_DIR/hueloom.hlm" | tr -d '\r') "$E2E_DIR/expected.txt" > "$E2E_DIR/differ.txt" ||
    fail "after dragging out a block from the current cell and Delete, the palette is not the old one less the 4 x 4 block: $(head -n 6 "$E2E_DIR/differ.txt" | tr '\n' ' ')"
echo "press and move from the current cell selects a 4 x 4 block: ok"

# --- a press held 600 ms on a cell of the block (blue 1,5), moved and dropped on cell 6,8 ----------
x1=$(cell_x 1); y1=$(cell_y 5); x2=$(cell_x 6); y2=$(cell_y 8)
xdotool mousemove "$x1" "$y1" sleep 0.2 click 1 sleep 0.3 # a block of one cell
xdotool mousedown 1 sleep 0.6
for i in $(seq 1 10); do
    xdotool mousemove $((x1 + (x2 - x1) * i / 10)) $((y1 + (y2 - y1) * i / 10)) sleep 0.05
done
sleep 0.3
shot held-drag
xdotool mouseup 1
sleep 0.5
save_palette
expect_cell 6 8 "$BLUE_VALUE" "after the held drag"
expect_cell 1 5 "$BLUE_VALUE" "after the held drag"
for c in 2 3 4 5 6; do expect_cell "$c" 5 16777215 "after the held drag"; done
echo "a press held still drags the cell's colour: ok"
close_app
echo "PASS"
