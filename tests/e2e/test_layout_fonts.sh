#!/usr/bin/env bash
# The main window looks the same whatever the desktop's font (9 to 12 pt, given through a platform
# theme as a desktop gives it) at scale 1, 1.5 and 2: its controls keep the font their fixed places
# were made for. The widget test checks that their text fits at that font; here the screenshots
# show that the desktop's font does not reach them.
source "$E2E_LIB"
command -v qt6ct > /dev/null || fail "qt6ct is not installed (scripts/setup.sh)"

desktop_font() { # points
    mkdir -p "$E2E_DIR/config/qt6ct"
    cat > "$E2E_DIR/config/qt6ct/qt6ct.conf" << CONF
[Appearance]
style=Fusion
[Fonts]
fixed="DejaVu Sans Mono,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
}

for scale in 1 1.5 2; do
    reference=""
    for points in 9 10 11 12; do
        desktop_font "$points"
        XDG_CONFIG_HOME=$E2E_DIR/config QT_QPA_PLATFORMTHEME=qt6ct QT_SCALE_FACTOR=$scale \
            start_app "$E2E_DIR/app-$scale-$points"
        client_geometry "$WID"
        name="window-scale$scale-${points}pt"
        # The window as it settles: two pictures in a row alike, on a machine that may be busy.
        import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$E2E_DIR/$name.png"
        for _ in $(seq 10); do
            sleep 0.3
            import -window root -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$E2E_DIR/$name-again.png"
            [ "$(compare -metric AE "$E2E_DIR/$name.png" "$E2E_DIR/$name-again.png" null: 2>&1 || true)" = 0 ] && break
            mv "$E2E_DIR/$name-again.png" "$E2E_DIR/$name.png"
        done
        echo "screenshot: $E2E_DIR/$name.png"
        if [ -z "$reference" ]; then
            reference=$E2E_DIR/$name.png
        else
            differ=$(compare -metric AE "$reference" "$E2E_DIR/$name.png" null: 2>&1 || true)
            [ "$differ" = 0 ] || fail "at scale $scale the window at $points pt differs from 9 pt in $differ pixels"
        fi
        close_app
    done
done
echo PASS
