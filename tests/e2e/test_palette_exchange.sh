#!/usr/bin/env bash
# A palette goes out as a GIMP palette through File > Export and comes back through File > Import
# into a fresh copy of the program: saved there, all 500 keys are what the first copy held.
source "$E2E_LIB"

# 500 different colours, black and white among them.
FIRST=$E2E_DIR/first
mkdir -p "$FIRST"
{
    echo "[SelectColor]"
    for n in $(seq 1 500); do
        case $n in
            1) v=0 ;;
            2) v=16777215 ;;
            *) v=$(((n * 2654435761) % 16777216)) ;;
        esac
        echo "SC_$(printf %03d "$n")=$v"
    done
} > "$FIRST/hueloom.hlm"
start_app "$FIRST"
xdotool windowactivate --sync "$WID"
xdotool key alt+f
sleep 0.3
shot file-menu
xdotool key e
wait_window '^エクスポート$'
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 "$E2E_DIR/out.gpl"
xdotool key Return
for _ in $(seq 100); do [ -s "$E2E_DIR/out.gpl" ] && break; sleep 0.05; done
[ -s "$E2E_DIR/out.gpl" ] || fail "the export wrote no file"
head -n 5 "$E2E_DIR/out.gpl"
[ "$(head -n 1 "$E2E_DIR/out.gpl")" = "GIMP Palette" ] || fail "out.gpl is no GIMP palette"
grep -qx 'Columns: 10' "$E2E_DIR/out.gpl" || fail "out.gpl has no Columns: 10 line"
[ "$(grep -c $'^ *[0-9]\\+ \\+[0-9]\\+ \\+[0-9]\\+\t#[0-9A-F]\\{6\\}$' "$E2E_DIR/out.gpl")" -eq 500 ] ||
    fail "out.gpl does not hold 500 named colours"

# A bare name is exported with the chosen type's extension, and the dialog asks before that file
# is replaced: the question is its second window of the same title.
before=$(stat -c %y "$E2E_DIR/out.gpl")
export_with_keys "$E2E_DIR/out"
asked=0
for _ in $(seq 60); do
    [ "$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^エクスポート$' 2>/dev/null | wc -l)" -ge 2 ] &&
        { asked=1; break; }
    sleep 0.05
done
shot replace-question
[ "$asked" = 1 ] || fail "exporting to a bare name over out.gpl asked nothing"
xdotool key Escape
sleep 0.3
xdotool key Escape
sleep 0.5
[ "$(stat -c %y "$E2E_DIR/out.gpl")" = "$before" ] || fail "out.gpl was replaced although the question was declined"
[ ! -e "$E2E_DIR/out" ] || fail "the export wrote a file without an extension"
close_app

# A fresh copy starts white, imports the file and saves it as its own palette.
SECOND=$E2E_DIR/second
start_app "$SECOND"
APP_DIR=$SECOND
xdotool windowactivate --sync "$WID"
xdotool key alt+f
sleep 0.3
xdotool key i
wait_window '^ファイルを開く$'
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 30 "$E2E_DIR/out.gpl"
xdotool key Return
sleep 0.8
shot imported
xdotool windowactivate --sync "$WID"
xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Hueloom - hueloom\.hlm$' > /dev/null ||
    fail "the import changed the caption"
save_palette
for n in $(seq -f '%03g' 1 500); do
    want=$(palette_key "$FIRST/hueloom.hlm" "SC_$n")
    have=$(palette_key "$SECOND/hueloom.hlm" "SC_$n")
    [ "$have" = "$want" ] || fail "SC_$n is '$have' after the import, want $want"
done
echo "500 keys equal"
close_app
echo "PASS"
