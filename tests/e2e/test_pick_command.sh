#!/usr/bin/env bash
# hueloom --pick, one process per pick, on a desktop whose every device pixel names its own place:
# ten neighbouring device pixels each printed exactly, at scale 1, 1.5 and 2; every --format; Esc
# prints nothing and ends with 1; an unknown format is refused before any screen is frozen; and
# nothing is written beside the program, where the window keeps its settings and palette.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/eyedropper_lib.sh"

show_desktop_gradient 1280 1024
APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
OUT=$E2E_DIR/out
mkdir -p "$OUT"
# Where an installed copy would keep its files: nothing may appear there either.
export XDG_CONFIG_HOME=$E2E_DIR/config
mkdir -p "$XDG_CONFIG_HOME"

# Starts a pick; sets APP_PID (the capture helpers look for its windows) and waits for the capture.
start_command_pick() { # arguments...
    ( cd "$APP_DIR" && exec ./hueloom --pick "$@" > "$OUT/stdout" 2> "$OUT/stderr" ) &
    APP_PID=$!
    wait_capture
}
# Waits for the pick's process; sets STATUS and PRINTED.
end_command_pick() {
    STATUS=0
    wait "$APP_PID" || STATUS=$?
    APP_PID=""
    PRINTED=$(cat "$OUT/stdout")
}
pick_with() { # x y key-or-click format...
    local x=$1 y=$2 how=$3
    shift 3
    start_command_pick "$@"
    xdotool mousemove "$x" "$y"
    sleep 0.05
    if [ "$how" = click ]; then xdotool click 1; else xdotool key "$how"; fi
    end_command_pick
    [ "$STATUS" -eq 0 ] || fail "--pick $* at $x,$y ended with $STATUS: $(cat "$OUT/stderr")"
}

# The codes of a pixel, worked out here from its place.
expected_code() { # format x y
    local hex r g b
    hex=$(desktop_colour "$2" "$3")
    r=$((0x${hex:0:2})); g=$((0x${hex:2:2})); b=$((0x${hex:4:2}))
    case $1 in
    html) echo "#$hex" ;;
    hex) echo "$hex" ;;
    rgb) echo "rgb($r $g $b)" ;;
    vb) python3 -c '
import sys
r, g, b = map(int, sys.argv[1:])
digits = "%02X%02X%02X" % (b, g, r)
while digits.startswith("00") and len(digits) > 2: digits = digits[2:]
if digits == "00": digits = "0"
print("&H" + digits + ("&" if len(digits) < 6 else ""))' "$r" "$g" "$b" ;;
    hsl | oklch) python3 - "$1" "$r" "$g" "$b" <<'PY'
import math, sys
kind = sys.argv[1]
r, g, b = (int(v) / 255 for v in sys.argv[2:])
def places(v, n):
    s = "%.*f" % (n, v)
    if "." in s: s = s.rstrip("0").rstrip(".")
    return "0" if s == "-0" else s
if kind == "hsl":
    mx, mn = max(r, g, b), min(r, g, b)
    l = (mx + mn) / 2
    s = 0 if mx == mn or l in (0, 1) else (mx - l) / min(l, 1 - l)
    if mx == mn: h = 0
    elif mx == r: h = ((g - b) / (mx - mn)) % 6
    elif mx == g: h = (b - r) / (mx - mn) + 2
    else: h = (r - g) / (mx - mn) + 4
    print("hsl(%s %s%% %s%%)" % (places(h * 60 % 360, 1), places(s * 100, 1), places(l * 100, 1)))
else:
    # OKLab's first form: linear sRGB straight to the cone responses.
    lin = [c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4 for c in (r, g, b)]
    lms = [sum(m * c for m, c in zip(row, lin)) ** (1 / 3) for row in (
        (0.4122214708, 0.5363325363, 0.0514459929),
        (0.2119034982, 0.6806995451, 0.1073969566),
        (0.0883024619, 0.2817188376, 0.6299787005))]
    L = 0.2104542553 * lms[0] + 0.7936177850 * lms[1] - 0.0040720468 * lms[2]
    a = 1.9779984951 * lms[0] - 2.4285922050 * lms[1] + 0.4505937099 * lms[2]
    bb = 0.0259040371 * lms[0] + 0.7827717662 * lms[1] - 0.8086757660 * lms[2]
    c = places(math.hypot(a, bb), 5)
    h = "0" if c == "0" else places(math.degrees(math.atan2(bb, a)) % 360, 2)
    print("oklch(%s%% %s %s)" % (places(L * 100, 2), c, "0" if h == "360" else h))
PY
    ;;
    esac
}

run_at_scale() { # scale
    if [ "$1" = 1 ]; then unset QT_SCALE_FACTOR; else export QT_SCALE_FACTOR=$1; fi
    local i x y=131 how want
    for i in $(seq 0 9); do
        x=$((401 + i))
        how=click
        [ $((i % 2)) -eq 1 ] && how=Return
        pick_with "$x" "$y" "$how"
        want=$(expected_code html "$x" "$y")
        [ "$PRINTED" = "$want" ] || fail "scale $1: --pick at device $x,$y printed '$PRINTED', the pixel is $want"
    done
    echo "scale $1: 10 device pixels from 401,$y printed exactly, one process each"
}
run_at_scale 1
run_at_scale 1.5
run_at_scale 2
unset QT_SCALE_FACTOR

for format in html hex rgb hsl oklch vb; do
    for at in "150 200" "1027 900" "0 0"; do
        read -r x y <<< "$at"
        pick_with "$x" "$y" click --format "$format"
        want=$(expected_code "$format" "$x" "$y")
        [ "$PRINTED" = "$want" ] || fail "--format $format at $x,$y printed '$PRINTED', want '$want'"
        [ "$(tail -c 1 "$OUT/stdout" | od -An -c | tr -d ' ')" = '\n' ] || fail "--format $format: no newline at the end"
        echo "--format $format at $x,$y: $PRINTED"
    done
done
# The arrows move the crosshair by device pixels before Enter picks, as in the window's pick.
start_command_pick --format hex
xdotool mousemove 600 400
sleep 0.05
xdotool key Right Right Down shift+Left Return
end_command_pick
[ "$STATUS" -eq 0 ] && [ "$PRINTED" = "$(desktop_colour 592 401)" ] ||
    fail "Right Right Down Shift+Left from 600,400: status $STATUS, printed '$PRINTED', want $(desktop_colour 592 401)"
echo "arrows from 600,400 to 592,401: $PRINTED"
pick_with 300 300 click --format=oklch
[ "$PRINTED" = "$(expected_code oklch 300 300)" ] || fail "--format=oklch printed '$PRINTED'"

# Esc: nothing printed, status 1, and the frozen screen is gone.
start_command_pick
xdotool mousemove 500 500
xdotool key Escape
end_command_pick
[ "$STATUS" -eq 1 ] || fail "Esc ended --pick with $STATUS"
[ ! -s "$OUT/stdout" ] || fail "Esc printed '$(cat "$OUT/stdout")'"
[ -z "$(xdotool search --all --onlyvisible --name '^Hueloom$' 2>/dev/null || true)" ] || fail "a capture window stayed after Esc"
echo "Esc: status 1, nothing printed"

# An unknown format: refused with a reason, and no capture window at any time.
( cd "$APP_DIR" && exec ./hueloom --pick --format lab > "$OUT/stdout" 2> "$OUT/stderr" ) &
APP_PID=$!
seen=""
while kill -0 "$APP_PID" 2>/dev/null; do
    seen+=$(capture_windows)
    sleep 0.01
done
end_command_pick
[ "$STATUS" -eq 2 ] || fail "--format lab ended with $STATUS"
[ -z "$seen" ] || fail "--format lab showed a capture window"
[ ! -s "$OUT/stdout" ] || fail "--format lab printed '$PRINTED'"
grep -q 'lab' "$OUT/stderr" || fail "--format lab gave no reason: $(cat "$OUT/stderr")"
[ "$(pixel_at 640 512)" = "$(desktop_colour 640 512)" ] || fail "the desktop is covered after --format lab"
echo "--format lab: status 2, '$(cat "$OUT/stderr")', nothing frozen"

# Beside the program: the program alone, no settings file, no palette.
left=$(ls -A "$APP_DIR")
[ "$left" = hueloom ] || fail "--pick left files beside the program: $left"
[ -z "$(ls -A "$XDG_CONFIG_HOME")" ] || fail "--pick wrote into the configuration folder: $(ls -AR "$XDG_CONFIG_HOME")"
echo "beside the program: only the program; the configuration folder empty"
echo "PASS"
