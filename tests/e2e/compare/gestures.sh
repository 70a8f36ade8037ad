#!/usr/bin/env bash
# One fixed sequence of a user's gestures, recorded so that two builds can be compared: after each
# step the main window's client area (and the contrast window's, while it is open) is kept as a
# picture, the titles of the program's visible windows are written down, and every file the
# program writes is kept. Run under tests/e2e/with_x.sh with RECORD_DIR naming the folder to fill;
# compare_builds.sh runs it for two builds and compares the records.
#
# The steps never leave the keyboard in a text box when a picture is taken: a blinking caret would
# make two runs of the same build differ.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$here/eyedropper_lib.sh"
: "${RECORD_DIR:?RECORD_DIR names the folder the record goes to}"
mkdir -p "$RECORD_DIR"

STEP=0
titles() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '.' 2>/dev/null | sort -n || true); do
        xdotool getwindowname "$w" 2>/dev/null || true
    done | sort
}
# Waits until the screen holds still (two pictures 0.15 s apart agree), so a step's picture is
# the state it left and not a repaint under way.
settle() {
    local a=$E2E_DIR/settle-a.png b=$E2E_DIR/settle-b.png
    import -window root "$a"
    for _ in $(seq 40); do
        sleep 0.15
        import -window root "$b"
        [ "$(compare -metric AE "$a" "$b" null: 2>&1 || true)" = 0 ] && return 0
        mv "$b" "$a"
    done
    echo "the screen did not settle after step $STEP" >&2
}
record() { # name
    STEP=$((STEP + 1))
    local name
    name=$(printf '%02d-%s' "$STEP" "$1")
    sleep 0.2
    settle
    client_geometry "$WID"
    import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$RECORD_DIR/$name.png"
    if [ -n "${CONTRAST:-}" ] && xwininfo -id "$CONTRAST" 2>/dev/null | grep -q IsViewable; then
        client_geometry "$CONTRAST"
        import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$RECORD_DIR/$name-contrast.png"
        client_geometry "$WID"
    fi
    { echo "== $name"; titles; } >> "$RECORD_DIR/titles.txt"
}
keep_file() { # path name
    if [ -e "$1" ]; then cp "$1" "$RECORD_DIR/$2"; else echo "missing" > "$RECORD_DIR/$2.missing"; fi
}
click_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" click 1; sleep 0.3; }
drag_cells() { # c0 r0 c1 r1: pressed and moved at once, which selects a block
    xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" sleep 0.2 mousedown 1 sleep 0.1
    for i in 1 2 3 4; do
        xdotool mousemove $(($(cell_x "$1") + ($(cell_x "$3") - $(cell_x "$1")) * i / 4)) \
            $(($(cell_y "$2") + ($(cell_y "$4") - $(cell_y "$2")) * i / 4)) sleep 0.05
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}
held_drag() { # x0 y0 x1 y1: pressed and held still first, which drags a colour
    xdotool mousemove "$1" "$2" sleep 0.2 mousedown 1 sleep 0.7
    for i in $(seq 1 12); do
        xdotool mousemove $(($1 + ($3 - $1) * i / 12)) $(($2 + ($4 - $2) * i / 12)) sleep 0.05
    done
    sleep 0.3
    xdotool mouseup 1
    sleep 0.5
}
# The HTML box is the first stop after the grid; two more Tabs leave the keyboard on the red bar.
type_code() { # text
    xdotool key Tab
    sleep 0.1
    xdotool key ctrl+a
    xdotool type --delay 30 "$1"
    sleep 0.2
    xdotool key Tab Tab
}
paste_code() { # text, through the system clipboard
    printf '%s' "$1" | xclip -selection clipboard
    xdotool key Tab
    sleep 0.1
    xdotool key ctrl+a ctrl+v
    sleep 0.2
    xdotool key Tab Tab
}
wait_saved() { # stamp before
    for _ in $(seq 400); do
        [ "$(palette_stamp)" != "$1" ] && [ "$(grep -c '^SC_' "$APP_DIR/hueloom.hlm")" -eq 500 ] && return 0
        sleep 0.05
    done
    fail "Ctrl+S did not replace the palette"
}
save_and_keep() { # name
    xdotool windowactivate --sync "$WID" 2>/dev/null || true
    save_palette
    keep_file "$APP_DIR/hueloom.hlm" "$1.hlm"
}

# A palette whose cells of columns 0-11 each have a colour of their own; the rest white. Every cell
# clicked lies in the columns the window shows at its first size (0-21), so clicks need no scrolling.
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
{
    echo "[SelectColor]"
    for n in $(seq 1 500); do
        c=$(((n - 1) / 10)); r=$(((n - 1) % 10))
        if [ "$c" -lt 12 ]; then v=$(((c * 21) + 256 * (r * 27 + 3) + 65536 * ((c * r * 7 + 40) & 255)))
        else v=16777215; fi
        echo "SC_$(printf %03d "$n")=$v"
    done
} > "$APP_DIR/hueloom.hlm"
# A GIMP palette to import: three colours.
printf 'GIMP Palette\nName: three\nColumns: 3\n#\n255 128 0\tOrange\n18 52 86\tNavy\n250 250 210\tPale\n' \
    > "$E2E_DIR/three.gpl"
show_desktop_gradient 1280 1024

start_app "$APP_DIR"
client_geometry "$WID"
find_grid
record start

# --- the mouse on the grid -------------------------------------------------------------------------
click_cell 3 2
record click
drag_cells 4 1 6 3
record drag-select
held_drag "$(cell_x 5)" "$(cell_y 2)" "$(cell_x 9)" "$(cell_y 7)"
record held-drag-drop
xdotool mousemove "$(cell_x 7)" "$(cell_y 4)" click --repeat 2 --delay 80 1
sleep 0.8
record double-click
xdotool key Escape
sleep 0.3
xdotool windowactivate --sync "$WID" 2>/dev/null || true
record after-double-click

# --- keys on the grid ------------------------------------------------------------------------------
click_cell 2 2
xdotool key Right Right Down
record keys-move
xdotool key shift+Right shift+Right shift+Down
record keys-extend
xdotool key End Home ctrl+End ctrl+Home
record keys-jump

# --- codes typed and pasted, and the scroll bars ---------------------------------------------------
click_cell 14 4
type_code 3A7BD5
record typed
xdotool key Right Right Right Next Left
record red-bar-keys
client_geometry "$WID"
click_cell 15 4
paste_code '#C0FFEE'
record pasted
drag_cells 16 2 18 5
type_code 804020
record typed-into-block

# --- cut, copy, paste and delete of blocks ---------------------------------------------------------
drag_cells 0 0 2 2
xdotool key ctrl+c
click_cell 20 0
xdotool key ctrl+v
record paste-block
drag_cells 3 5 4 6
xdotool key ctrl+x
record cut
click_cell 12 6
xdotool key ctrl+v
record paste-cut
drag_cells 8 0 9 9
xdotool key Delete
record delete-block
# The cut 2 x 2 block pasted where it falls off the bottom edge, then off the last cell, where
# only one cell takes it; the last paste undone and redone.
click_cell 6 9
xdotool key ctrl+v
record paste-off-bottom
xdotool key ctrl+End ctrl+v
record paste-off-corner
xdotool key ctrl+z
record undo-off-corner
xdotool key ctrl+y ctrl+Home
record redo-off-corner
xdotool mousemove "$(cell_x 10)" "$(cell_y 3)" click 3
sleep 0.5
record popup-menu
xdotool key Escape
sleep 0.3

# --- undo and redo across a save -------------------------------------------------------------------
save_and_keep saved-1
record saved-1
xdotool key ctrl+z ctrl+z ctrl+z
record undo-3
save_and_keep saved-2
xdotool key ctrl+y ctrl+y
record redo-2
save_and_keep saved-3

# --- a colour dropped from the swatch -------------------------------------------------------------
client_geometry "$WID"
# The swatch sits right of the code boxes in the editor's frame.
SWATCH_X=$((X + 2 + 42 + 31 + 80)); SWATCH_Y=$((Y + MENU_OFFSET + 216 + 32))
click_cell 11 2
held_drag "$SWATCH_X" "$SWATCH_Y" "$(cell_x 21)" "$(cell_y 8)"
record swatch-drop

# --- the eyedropper over the desktop ---------------------------------------------------------------
click_cell 20 3
start_pick
xdotool mousemove 40 900
sleep 0.2
xdotool click 1
wait_capture_gone
xdotool windowactivate --sync "$WID" 2>/dev/null || true
record picked
start_pick
xdotool mousemove 60 920
sleep 0.2
xdotool key Escape
wait_capture_gone
xdotool windowactivate --sync "$WID" 2>/dev/null || true
record pick-cancelled

# --- the contrast window and its reference ---------------------------------------------------------
xdotool key alt+w
sleep 0.3
xdotool key c
CONTRAST=""
for _ in $(seq 100); do
    for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '.' 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "コントラスト" ] && CONTRAST=$w
    done
    [ -n "$CONTRAST" ] && break
    sleep 0.05
done
[ -n "$CONTRAST" ] || fail "View > Contrast opened no window"
xdotool windowmove --sync "$CONTRAST" 860 20
xdotool windowactivate --sync "$WID" 2>/dev/null || true
record contrast-opened
click_cell 2 1
record contrast-follows
xdotool mousemove "$(cell_x 5)" "$(cell_y 5)" click 3
sleep 0.5
xdotool key b
record contrast-reference
xdotool windowactivate --sync "$CONTRAST"
xdotool key Escape
sleep 0.5
xdotool windowactivate --sync "$WID" 2>/dev/null || true
record contrast-closed

# --- import, which replaces the cells -------------------------------------------------------------
click_cell 19 0
xdotool windowactivate --sync "$WID"
xdotool key alt+f
sleep 0.3
xdotool key i
wait_window '^ファイルを開く$'
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 "$E2E_DIR/three.gpl"
xdotool key Return
sleep 0.8
xdotool windowactivate --sync "$WID" 2>/dev/null || true
record imported
# --- closing with changes (kept by Yes), then without changes --------------------------------------
click_cell 21 0
type_code FF00FF
record before-close
before=$(palette_stamp)
close_asking
sleep 0.3
{ echo "== question"; titles; } >> "$RECORD_DIR/titles.txt"
client_geometry "$BOX"
import -window root -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$RECORD_DIR/question.png"
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key alt+y
wait_exit
keep_file "$APP_DIR/hueloom.hlm" closed-with-yes.hlm
keep_file "$APP_DIR/hueloom.ini" closed-with-yes.ini

start_app "$APP_DIR"
client_geometry "$WID"
find_grid
record reopened
close_app
keep_file "$APP_DIR/hueloom.hlm" closed-unchanged.hlm
keep_file "$APP_DIR/hueloom.ini" closed-unchanged.ini
echo "recorded $STEP steps into $RECORD_DIR"
