#!/usr/bin/env bash
# The View menu under a real window manager: the contrast window opened from the menu follows the
# current colour through clicked cells and an eyedropper pick, takes its reference from the grid's
# pop-up and from a colour dragged onto it, all read through the accessibility bus, and works by
# its keys alone; each colour-vision simulation draws the grid as the simulation of the cells'
# colours, pixel for pixel, and the palette saved meanwhile is byte for byte the one saved before.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/eyedropper_lib.sh"
lib() { python3 "$here/view_lib.py" "$@"; }

# A session bus of our own, so that the accessibility bus starts for this script alone.
if [ -z "${HUELOOM_VIEW_BUS:-}" ]; then
    HUELOOM_VIEW_BUS=1 exec dbus-run-session -- bash "${BASH_SOURCE[0]}"
fi
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
/usr/bin/python3 "$here/view_lib.py" names none > /dev/null 2>&1 || true # starts the accessibility bus
names() { timeout 30 /usr/bin/python3 "$here/view_lib.py" names "コントラスト"; }
# A line "name|text" among them.
has_name() { names > "$E2E_DIR/names.txt"; grep -qx -- "$1" "$E2E_DIR/names.txt"; }
# The ratio the window shows, as assistive technologies hear it.
shown_ratio() { names > "$E2E_DIR/names.txt"; sed -n 's/^コントラスト比 \([0-9.]*\) : 1|.*/\1/p' "$E2E_DIR/names.txt"; }
expect_ratio() { # want what
    local got=""
    for _ in $(seq 40); do
        got=$(shown_ratio)
        [ "$got" = "$1" ] && { echo "$2: ratio $got"; return 0; }
        sleep 0.1
    done
    names >&2
    fail "$2: the window says '$got', want $1"
}
titled() {
    local w
    for w in $(xdotool search --all --onlyvisible --pid "$APP_PID" --name '.' 2>/dev/null || true); do
        [ "$(xdotool getwindowname "$w" 2>/dev/null)" = "$1" ] && echo "$w"
    done
    return 0
}
click_cell() { xdotool mousemove "$(cell_x "$1")" "$(cell_y "$2")" click 1; sleep 0.2; }
type_cell() { # col row RRGGBB: the cell made current, the code typed into the HTML box
    xdotool windowactivate --sync "$WID"
    click_cell "$1" "$2"
    xdotool key Tab
    sleep 0.1
    xdotool type --delay 30 "$3"
    sleep 0.2
}
readonly CELLS="FF0000 00FF00 0000FF FF8000 3366CC 777777 767676 FFFF00"
fill_cells() { local i=0 c; for c in $CELLS; do type_cell "$i" 1 "$c"; i=$((i + 1)); done; }
set_vision() { # access key
    xdotool windowactivate --sync "$WID"
    xdotool key alt+w
    sleep 0.3
    xdotool key "$1"
    sleep 0.5
}
# Ctrl+S and waits for the palette file to be replaced.
save_now() {
    local before
    before=$(stat -c %y "$APP_DIR/hueloom.hlm" 2>/dev/null || true)
    xdotool windowactivate --sync "$WID"
    xdotool key ctrl+s
    for _ in $(seq 100); do
        [ "$(stat -c %y "$APP_DIR/hueloom.hlm" 2>/dev/null)" != "$before" ] && return 0
        sleep 0.05
    done
    fail "Ctrl+S did not write the palette"
}

# --- the contrast window -------------------------------------------------------------------------
show_desktop_gradient 1280 1024
start_app "$E2E_DIR/app"
xdotool windowmove --sync "$WID" 100 100
sleep 0.5
client_geometry "$WID"
find_grid
fill_cells
xdotool windowactivate --sync "$WID"
xdotool key alt+w
sleep 0.3
xdotool key c
for _ in $(seq 100); do CONTRAST=$(titled "コントラスト" | head -n1); [ -n "$CONTRAST" ] && break; sleep 0.05; done
[ -n "$CONTRAST" ] || fail "View > Contrast opened no window titled コントラスト"
sleep 0.5
shot contrast-opened
# Owned by the main window: it stays above it when the main window is active.
xdotool windowactivate --sync "$WID"
sleep 0.3
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
above=$(python3 -c 'import sys; s = [int(w, 16) for w in sys.argv[1].split()]; print(int(s.index(int(sys.argv[3])) > s.index(int(sys.argv[2]))))' "$stacking" "$WID" "$CONTRAST")
[ "$above" = 1 ] || fail "the contrast window went below the main window ($stacking)"
# Out of the grid's way, for the clicks that follow.
xdotool windowmove --sync "$CONTRAST" 650 100
sleep 0.3
expect_ratio "$(lib ratio FFFF00 FFFFFF)" "opened on the last typed colour, yellow on white"

i=0
for c in $CELLS; do
    click_cell "$i" 1
    expect_ratio "$(lib ratio "$c" FFFFFF)" "cell $i ($c) clicked"
    i=$((i + 1))
done
click_cell 5 1
[ "$(shown_ratio)" = "4.47" ] || fail "#777777 on white shows $(shown_ratio)"
has_name 'AA 通常の文字 (4.5 以上): 不合格|' || fail "#777777 on white does not fail AA"
click_cell 6 1
has_name 'AA 通常の文字 (4.5 以上): 合格|' || fail "#767676 on white does not pass AA"

# A colour dragged from the grid's current cell and dropped on the window.
click_cell 1 1
sleep 0.5 # the press that starts the drag is no double-click
x0=$(cell_x 1); y0=$(cell_y 1)
frame_geometry "$CONTRAST" # sets X and Y too: the main window's are read again below
x1=$((FX + FW / 2)); y1=$((FY + FH / 2))
client_geometry "$WID"
xdotool mousemove "$x0" "$y0" sleep 0.2 mousedown 1 sleep 0.6 # held still: a colour drag out of the grid, not a selection
for i in $(seq 1 12); do
    xdotool mousemove $((x0 + (x1 - x0) * i / 12)) $((y0 + (y1 - y0) * i / 12)) sleep 0.05
done
sleep 0.3
shot dragging-to-contrast
xdotool mouseup 1
sleep 0.5
expect_ratio 1.00 "green dropped on the window, green current"
has_name "基準色|#00FF00" || fail "the dropped green is not the reference"
click_cell 6 1

# The grid's pop-up over a cell that is not the current one: that cell's colour is the reference.
xdotool mousemove "$(cell_x 2)" "$(cell_y 1)" click 3
sleep 0.5
xdotool key b
expect_ratio "$(lib ratio 767676 0000FF)" "blue made the reference from the pop-up"
has_name "基準色|#0000FF" || fail "the pop-up entry did not make blue the reference"


# An eyedropper pick, over the desktop beside the windows.
pick_at 40 900
picked=$(desktop_colour 40 900)
expect_ratio "$(lib ratio "$picked" 0000FF)" "picked #$picked, on the blue reference"

# The keyboard alone: focus the contrast window, Alt+R takes the current colour as the reference,
# Alt+B and a typed code set it, Esc closes the window.
xdotool windowactivate --sync "$CONTRAST"
sleep 0.3
xdotool key alt+r
sleep 0.3
has_name "基準色|#$picked" || { cat "$E2E_DIR/names.txt" >&2; fail "Alt+R did not take #$picked as the reference"; }
expect_ratio 1.00 "the current colour as its own reference"
xdotool key alt+b ctrl+a
xdotool type --delay 30 "#000000"
xdotool key Return
sleep 0.3
expect_ratio "$(lib ratio "$picked" 000000)" "black typed as the reference"
shot contrast-black-reference
xdotool key Escape
sleep 0.5
[ -z "$(titled "コントラスト")" ] || fail "Esc did not close the contrast window"

# --- each simulation: the grid drawn as the simulation of what it shows without one ----------------
xdotool windowactivate --sync "$WID"
client_geometry "$WID"
find_grid
click_cell 20 5 # the block frame away from the coloured row
sleep 0.3
save_now # before any simulation was on
cp "$APP_DIR/hueloom.hlm" "$E2E_DIR/plain.hlm"
gx=$((X + 12)); gy=$((Y + GRID_BORDER + 2)); gw=$((15 * 23)); gh=$((LINES[9] - GRID_BORDER - 2))
import -window root -crop "${gw}x${gh}+$gx+$gy" +repage "$E2E_DIR/grid-normal.png"
import -window root -depth 8 "$E2E_DIR/root-normal.ppm"
for v in p:protan d:deutan t:tritan a:achromat; do
    set_vision "${v%%:*}"
    title=$(xdotool getwindowname "$WID")
    case "$title" in *"型色覚]"|*"1色覚]") ;; *) fail "the caption '$title' names no simulation" ;; esac
    echo "caption: $title"
    import -window root -depth 8 "$E2E_DIR/root-${v#*:}.ppm"
    import -window root -crop "${gw}x${gh}+$gx+$gy" +repage "$E2E_DIR/grid-${v#*:}.png"
    lib compare "${v#*:}" "$E2E_DIR/root-normal.ppm" "$E2E_DIR/root-${v#*:}.ppm" "$gx" "$gy" "$gw" "$gh" ||
        fail "the grid under the ${v#*:} simulation is not the simulation of its colours"
    # The codes stay those of the colour itself.
    [ "$(cell_pixel 0 1)" = "$(lib simulate "${v#*:}" FF0000)" ] || fail "red cell drawn as $(cell_pixel 0 1)"
done

# Saved while the last simulation is on: the same bytes as before any.
save_now
cmp "$APP_DIR/hueloom.hlm" "$E2E_DIR/plain.hlm" || fail "the palette saved under a simulation differs"
echo "the palette saved under the simulation is byte-identical to the one saved before"
set_vision n
case "$(xdotool getwindowname "$WID")" in *"]") fail "the caption still names a simulation" ;; esac
close_app
grep -q '^Vision=Normal' "$APP_DIR/hueloom.ini" || fail "the settings file does not keep the vision"
grep -q '^ContrastReference=#000000' "$APP_DIR/hueloom.ini" || fail "the settings file does not keep the reference"
echo "PASS"
