#!/usr/bin/env bash
# A palette written by hand opens at start-up and shows its colours; Ctrl+S writes the whole
# palette into that file; closing without changes asks nothing.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
printf '; by hand\n[SelectColor]\nSC_002=255\nSC_012=65280\nSC_013=16711680\n' > "$APP_DIR/hueloom.hlm"

start_app "$APP_DIR"
shot start
client_geometry "$WID"
# The grid: the first rows of the client area, above the editor's frame.
for colour in FF0000 00FF00 0000FF; do
    n=$(count_colour "$E2E_DIR/start.png" "$X" "$Y" "$WIDTH" 200 "$colour")
    echo "$colour pixels in the grid: $n"
    [ "$n" -ge 120 ] && [ "$n" -le 400 ] || fail "expected one $colour cell, found $n pixels"
done

xdotool windowactivate --sync "$WID"
xdotool key ctrl+s
for _ in $(seq 100); do grep -q '^SC_500=' "$APP_DIR/hueloom.hlm" && break; sleep 0.05; done
grep -q '^SC_500=16777215$' "$APP_DIR/hueloom.hlm" || fail "Ctrl+S did not write the palette: $(head -c 300 "$APP_DIR/hueloom.hlm")"
grep -q '^SC_002=255$' "$APP_DIR/hueloom.hlm" || fail "the red cell was not written"
grep -q '^SC_013=16711680$' "$APP_DIR/hueloom.hlm" || fail "the blue cell was not written"
grep -q '^; by hand$' "$APP_DIR/hueloom.hlm" || fail "the comment line was lost"
[ "$(grep -c '^SC_' "$APP_DIR/hueloom.hlm")" -eq 500 ] || fail "not 500 keys"

close_app
echo "PASS"
