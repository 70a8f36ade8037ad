#!/usr/bin/env bash
# A palette named on the command line opens at start-up in place of the remembered one, as Open
# opens a chosen one, and the settings then remember it; a name that is no palette gets the
# missing-file message and the program starts as without it; a hidden one (.h.hlm) opens as any
# other. Installed into a prefix, a file manager's open (xdg-open) of a .hlm starts Hueloom on it,
# in a window of the class that the desktop entry names.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR" "$E2E_DIR/work"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
printf '[SelectColor]\nSC_001=8421504\n' > "$APP_DIR/hueloom.hlm" # the remembered palette: one grey cell
named=$E2E_DIR/work/named.hlm
printf '[SelectColor]\nSC_002=255\nSC_012=65280\nSC_013=16711680\n' > "$named"

# Counts pixels of a colour in the grid's part of the window.
grid_pixels() { # shot colour
    client_geometry "$WID"
    count_colour "$E2E_DIR/$1.png" "$X" "$Y" "$WIDTH" 200 "$2"
}
expect_named_colours() { # shot
    shot "$1"
    for colour in FF0000 00FF00 0000FF; do
        n=$(grid_pixels "$1" "$colour")
        [ "$n" -ge 120 ] && [ "$n" -le 400 ] || fail "$1: expected one $colour cell, found $n pixels"
    done
    [ "$(grid_pixels "$1" 808080)" -lt 120 ] || fail "$1: the remembered palette's grey cell shows"
}
run() { # folder args...
    local dir=$1
    shift
    ( cd "$dir" && exec "$APP_DIR/hueloom" "$@" > "$E2E_DIR/run.log" 2>&1 ) &
    APP_PID=$!
}
setting() { sed -n "s/^$1=//p" "$APP_DIR/hueloom.ini"; }

# A relative name, as typed in a terminal in the file's folder.
run "$E2E_DIR/work" named.hlm
wait_window '^Hueloom - '
WID=$FOUND
sleep 0.5
[ "$(xdotool getwindowname "$WID")" = "Hueloom - named.hlm" ] || fail "caption: $(xdotool getwindowname "$WID")"
expect_named_colours named
close_app
[ "$(setting HueloomFile)" = "$named" ] || fail "the settings remember '$(setting HueloomFile)'"

# Started again without a name, the named palette is the remembered one.
run "$E2E_DIR/work"
wait_window '^Hueloom - named.hlm$'
WID=$FOUND
sleep 0.5
expect_named_colours remembered
close_app

# A name that is no palette: the missing-file message, then the window as without it.
run "$E2E_DIR/work" "$E2E_DIR/work/gone.hlm"
wait_box
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
shot missing
xdotool key Return
wait_window '^Hueloom - '
WID=$FOUND
sleep 0.5
[ "$(xdotool getwindowname "$WID")" = "Hueloom - named.hlm" ] || fail "caption after the message: $(xdotool getwindowname "$WID")"
close_app
[ "$(setting HueloomFile)" = "$named" ] || fail "a missing file replaced the remembered one: $(setting HueloomFile)"

# A hidden palette is a palette: named on the command line, it opens as any other.
cp "$named" "$E2E_DIR/work/.h.hlm"
run "$E2E_DIR/work" .h.hlm
wait_window '^Hueloom - '
WID=$FOUND
sleep 0.5
if [ "$(xdotool getwindowname "$WID")" != "Hueloom - .h.hlm" ]; then
    shot hidden_refused
    fail "hidden palette: caption $(xdotool getwindowname "$WID")"
fi
expect_named_colours hidden
close_app
[ "$(setting HueloomFile)" = "$E2E_DIR/work/.h.hlm" ] || fail "the settings remember '$(setting HueloomFile)'"

# Installed: the desktop opens a palette with Hueloom through its entry.
build=$(dirname "$(dirname "$HUELOOM_BIN")")
prefix=$E2E_DIR/prefix
cmake --install "$build" --prefix "$prefix" > "$E2E_DIR/install.log" || fail "install failed"
update-mime-database "$prefix/share/mime"
update-desktop-database "$prefix/share/applications"
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$E2E_DIR/data XDG_CONFIG_HOME=$E2E_DIR/config
export PATH=$prefix/bin:$PATH
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
cp "$named" "$E2E_DIR/work/double click.hlm"
xdg-open "$E2E_DIR/work/double click.hlm" > "$E2E_DIR/xdg-open.log" 2>&1 &
WID=""
for _ in $(seq 200); do
    WID=$(xdotool search --onlyvisible --name '^Hueloom - double click\.hlm$' 2>/dev/null | head -n1 || true)
    [ -n "$WID" ] && break
    sleep 0.05
done
[ -n "$WID" ] || { cat "$E2E_DIR/xdg-open.log" >&2; fail "xdg-open did not start Hueloom on the palette"; }
APP_PID=$(xdotool getwindowpid "$WID")
sleep 0.5
expect_named_colours double_click
class=$(xprop -id "$WID" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"/\1/p')
wmclass=$(sed -n 's/^StartupWMClass=//p' "$prefix/share/applications/io.hueloom.Hueloom.desktop")
[ -n "$class" ] && [ "$class" = "$wmclass" ] || fail "window class '$class', entry's StartupWMClass '$wmclass'"
close_app
echo PASS
