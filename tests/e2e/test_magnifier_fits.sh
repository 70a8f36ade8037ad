#!/usr/bin/env bash
# The magnifier lies wholly inside the quarter of the screen opposite the pointer on a small and a
# large screen at scale 1, 1.5 and 2, its cells still several device pixels wide: down to a
# 1280 x 720 screen at scale 2, where a magnifier of the full size would not fit.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ -z "${MAGNIFIER_SCREEN:-}" ]; then
    for screen in 1920x1080 1280x720; do
        for scale in 1 1.5 2; do
            mkdir -p "$E2E_DIR/$screen-$scale"
            XVFB_SCREEN=${screen}x24 MAGNIFIER_SCREEN=$screen QT_SCALE_FACTOR=$scale \
                E2E_DIR=$E2E_DIR/$screen-$scale bash "$here/with_x.sh" "${BASH_SOURCE[0]}" "$HUELOOM_BIN" ||
                fail "the magnifier on $screen at scale $scale"
        done
    done
    echo PASS
    exit 0
fi

source "$here/eyedropper_lib.sh"
IFS=x read -r sw sh <<< "$MAGNIFIER_SCREEN"
show_desktop_gradient "$sw" "$sh"
start_app
xdotool windowactivate --sync "$WID"
sleep 0.3
for spot in "$((sw / 8)) $((sh / 8))" "$((sw * 7 / 8)) $((sh / 8))" "$((sw / 8)) $((sh * 7 / 8))" \
    "$((sw * 7 / 8)) $((sh * 7 / 8))"; do
    read -r px py <<< "$spot"
    xdotool mousemove "$px" "$py"
    sleep 0.2
    import -window root "$E2E_DIR/before-$px-$py.png"
    start_pick
    xdotool mousemove "$((px + 1))" "$py"
    sleep 0.1
    xdotool mousemove "$px" "$py"
    sleep 0.5
    shot "magnifier-$px-$py"
    # What the pick added to the frozen screen is the magnifier.
    box=$(convert "$E2E_DIR/before-$px-$py.png" "$E2E_DIR/magnifier-$px-$py.png" -compose difference \
        -composite -threshold 0 -format '%@' info:)
    IFS='x+' read -r bw bh bx by <<< "$box"
    qx=0 qy=0
    [ "$px" -lt $((sw / 2)) ] && qx=$((sw / 2))
    [ "$py" -lt $((sh / 2)) ] && qy=$((sh / 2))
    [ "$bx" -ge "$qx" ] && [ "$by" -ge "$qy" ] && [ $((bx + bw)) -le $((qx + sw / 2)) ] &&
        [ $((by + bh)) -le $((qy + sh / 2)) ] ||
        fail "the magnifier at ${bw}x$bh+$bx+$by leaves the quarter at $qx,$qy of $MAGNIFIER_SCREEN"
    # Sixteen cells across: the smallest readable cell is three pixels of the scale.
    square=$(convert "$E2E_DIR/magnifier-$px-$py.png" -crop "${bw}x$bh+$bx+$by" +repage \
        -fill black +opaque "#FF0000" -fill white -opaque "#FF0000" -format '%@' info:)
    cell=$(( ${square%%x*} - 2 ))
    [ "$cell" -ge "$(python3 -c "print(int(3 * ${QT_SCALE_FACTOR:-1}))")" ] ||
        fail "the magnifier's cells are $cell pixels at scale ${QT_SCALE_FACTOR:-1}"
    echo "$MAGNIFIER_SCREEN scale ${QT_SCALE_FACTOR:-1}: pointer $px,$py, magnifier ${bw}x$bh+$bx+$by, cell $cell px"
    xdotool key Escape
    wait_capture_gone
done
close_app
