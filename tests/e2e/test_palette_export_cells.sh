#!/usr/bin/env bash
# File > Export writes what the palette uses: with one cell selected, the cells up to the last one
# that is not white (an eight-colour palette gives eight entries, not 500); with a block dragged out
# on the grid, that block in file order, its white cells included. The dialog is titled エクスポート.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
colour_of() { echo $(( ($1 * 37 % 256) + 256 * ($1 * 71 % 256) + 65536 * ($1 * 113 % 256) )); } # cell n
{
    echo "[SelectColor]"
    for n in $(seq 1 500); do
        if [ "$n" -le 8 ]; then v=$(colour_of "$n"); else v=16777215; fi
        echo "SC_$(printf %03d "$n")=$v"
    done
} > "$APP_DIR/hueloom.hlm"
start_app "$APP_DIR"

# The colour values of a GIMP palette's entries, one a line.
entries() {
    grep $'^ *[0-9]\+ \+[0-9]\+ \+[0-9]\+\t' "$1" | awk '{ print $1 + 256 * $2 + 65536 * $3 }'
}
export_to() {
    export_with_keys "$1"
    for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.05; done
    [ -s "$1" ] || fail "the export wrote no $1"
}

export_to "$E2E_DIR/used.gpl"
want=$(for n in $(seq 1 8); do colour_of "$n"; done)
[ "$(entries "$E2E_DIR/used.gpl")" = "$want" ] ||
    fail "used.gpl holds $(entries "$E2E_DIR/used.gpl" | wc -l) entries: $(entries "$E2E_DIR/used.gpl" | head -n 12 | tr '\n' ' ')"
echo "one cell selected: the 8 colours exported"

# Drag out columns 0-1, rows 5-7 (cells 6-8 and 16-18 in file order).
client_geometry "$WID"
find_grid
xdotool mousemove "$(cell_x 0)" "$(cell_y 5)" sleep 0.2 mousedown 1 sleep 0.1 \
    mousemove "$(cell_x 1)" "$(cell_y 6)" sleep 0.1 mousemove "$(cell_x 1)" "$(cell_y 7)" sleep 0.2 mouseup 1
sleep 0.3
shot block
export_to "$E2E_DIR/block.gpl"
want=$(for n in 6 7 8; do colour_of "$n"; done; for _ in 1 2 3; do echo 16777215; done)
[ "$(entries "$E2E_DIR/block.gpl")" = "$want" ] ||
    fail "block.gpl holds $(entries "$E2E_DIR/block.gpl" | tr '\n' ' '), want $(tr '\n' ' ' <<< "$want")"
echo "a block of 2 x 3 selected: those 6 cells exported in file order"
close_app
echo "PASS"
