#!/usr/bin/env bash
# Names on the command line that are no palette to open, as an ordinary user (one made for the
# test where it runs as root): a GIMP palette is imported into the remembered palette, one undo
# step; a text file, a folder, an unreadable palette and a very long name each get a message box
# that fits the screen, and the remembered palette stays; a name that is not UTF-8 opens its file.
# A protected palette is not replaced by Ctrl+S.
source "$E2E_LIB"

chmod 755 "$E2E_DIR"
APP_DIR=$E2E_DIR/app
WORK=$E2E_DIR/work
mkdir -p "$APP_DIR" "$WORK"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
printf '[SelectColor]\nSC_001=8421504\n' > "$APP_DIR/hueloom.hlm" # the remembered palette: one grey cell
# White first: the colours land in the cells below the current one, which is drawn selected.
printf 'GIMP Palette\nName: web\n#\n255 255 255 white\n255   0   0 red\n  0 255   0 green\n  0   0 255 blue\n' > "$WORK/web.gpl"
printf 'notes\n' > "$WORK/notes.txt"
mkdir "$WORK/dir.hlm"
printf '[SelectColor]\nSC_001=255\n' > "$WORK/locked.hlm"
printf '[SelectColor]\nSC_001=65280\n' > "$WORK/$(printf 'caf\xe9.hlm')"
printf '[SelectColor]\nSC_001=255\n' > "$WORK/kept.hlm"
# 5,000 bytes and more: folders of 200 letters, which exist, and a name in the last.
deep=$WORK
while [ ${#deep} -lt 5000 ]; do
    deep=$deep/$(printf 'd%.0s' $(seq 200))
done
mkdir -p "$deep"
long=$deep/palette.hlm

if [ "$(id -u)" -eq 0 ]; then
    user=hueloom-e2e
    id "$user" > /dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
    chown -R "$user" "$APP_DIR" "$WORK"
    as_user() { runuser -u "$user" -- env DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$@"; }
else
    as_user() { "$@"; }
fi
chmod 000 "$WORK/locked.hlm"
chmod 444 "$WORK/kept.hlm"

# Waits for a window titled $1 (the program runs as another user: no process id to look by).
find_title() {
    FOUND=""
    for _ in $(seq 200); do
        FOUND=$(xdotool search --all --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
        [ -n "$FOUND" ] && return 0
        sleep 0.05
    done
    cat "$E2E_DIR/run.log" >&2
    fail "no window titled '$1'"
}
# Starts the program in the work folder with the arguments; waits for a window of it titled $1.
run() { # title args...
    local title=$1
    shift
    ( cd "$WORK" && as_user "$APP_DIR/hueloom" "$@" > "$E2E_DIR/run.log" 2>&1 ) &
    find_title "$title"
    APP_PID=$(xdotool getwindowpid "$FOUND")
}
grid_pixels() { # shot colour
    client_geometry "$WID"
    count_colour "$E2E_DIR/$1.png" "$X" "$Y" "$WIDTH" 200 "$2"
}
# The current colour's swatch (and the current cell) show a colour.
shows_current() { # shot colour
    client_geometry "$WID"
    [ "$(count_colour "$E2E_DIR/$1.png" "$X" "$Y" "$WIDTH" "$HEIGHT" "$2")" -ge 1000 ]
}
shows_grey() { shows_current "$1" 808080; } # the remembered palette's first cell
# The message box of a name: it fits the screen; Return closes it and the remembered palette shows.
expect_box() { # shot args...
    local name=$1
    shift
    run '^Hueloom$' "$@"
    BOX=$FOUND
    sleep 0.3
    shot "$name"
    frame_geometry "$BOX"
    read -r sw sh < <(xdotool getdisplaygeometry)
    [ "$FH" -le "$((sh / 2))" ] && [ "$FW" -le "$sw" ] || fail "$name: the box is ${FW}x${FH} on a ${sw}x${sh} screen"
    xdotool windowactivate --sync "$BOX" 2>/dev/null || true
    xdotool key Return
    find_title '^Hueloom - '
    WID=$FOUND
    sleep 0.5
    [ "$(xdotool getwindowname "$WID")" = "Hueloom - hueloom.hlm" ] || fail "$name: caption $(xdotool getwindowname "$WID")"
    shot "$name-window"
    shows_grey "$name-window" || fail "$name: the remembered palette's grey cell is gone"
    close_app
}

for args in notes.txt dir.hlm locked.hlm "$long"; do
    expect_box "box-$(basename "${args:0:40}")" "$args"
done

# A GIMP palette: imported, no box; the palette stays the remembered one, changed; Ctrl+Z undoes.
run '^Hueloom - hueloom\.hlm$' web.gpl
WID=$FOUND
sleep 0.5
shot imported
for colour in FF0000 00FF00 0000FF; do
    n=$(grid_pixels imported "$colour")
    [ "$n" -ge 120 ] && [ "$n" -le 400 ] || fail "imported: expected one $colour cell, found $n pixels"
done
xdotool windowactivate --sync "$WID"
xdotool key ctrl+z
sleep 0.5
shot undone
[ "$(grid_pixels undone FF0000)" -lt 120 ] && shows_grey undone || fail "Ctrl+Z did not undo the import"
xdotool key ctrl+y
sleep 0.3
close_asking # the unsaved-colours question of the import
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key alt+n
wait_exit
grep -qx 'SC_001=8421504' "$APP_DIR/hueloom.hlm" || fail "the import was saved"

# A name that is not UTF-8: its own file opens, the caption shows the byte as the file manager does.
run '^Hueloom - caf' "$(printf 'caf\xe9.hlm')"
WID=$FOUND
sleep 0.5
[ "$(xdotool getwindowname "$WID")" = "Hueloom - caf�.hlm" ] || fail "caption $(xdotool getwindowname "$WID")"
shot latin1
shows_current latin1 00FF00 || fail "the Latin-1 palette's green cell is not the current colour"
close_app
grep -q "^HueloomFile=$WORK/$(printf 'caf\xe9.hlm')$" "$APP_DIR/hueloom.ini" || fail "settings: $(grep HueloomFile "$APP_DIR/hueloom.ini")"

# A protected palette: Ctrl+S after a change says it failed, and the file stays as it was.
inode=$(stat -c %i "$WORK/kept.hlm")
run '^Hueloom - kept\.hlm$' kept.hlm
WID=$FOUND
client_geometry "$WID"
xdotool mousemove $((X + 60)) $((Y + 70)) click 1
sleep 0.2
xdotool key Tab
xdotool type --delay 60 "ff8000"
sleep 0.3
xdotool key ctrl+s
find_title '^Hueloom$'
shot protected
xdotool windowactivate --sync "$FOUND" 2>/dev/null || true
xdotool key Return
sleep 0.3
[ "$(stat -c %i "$WORK/kept.hlm")" = "$inode" ] && [ "$(cat "$WORK/kept.hlm")" = "$(printf '[SelectColor]\nSC_001=255')" ] ||
    fail "the protected palette was replaced"
[ "$(stat -c %a "$WORK/kept.hlm")" = 444 ] || fail "mode $(stat -c %a "$WORK/kept.hlm")"
close_asking
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key alt+n
wait_exit
echo PASS
