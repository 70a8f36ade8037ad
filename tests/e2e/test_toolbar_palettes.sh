#!/usr/bin/env bash
# Every toolbar picture and separator shows against the toolbar in a light and a dark palette (the
# Fusion style, the dark one from qt6ct's "darker" scheme): enough of each one's pixels reach a
# contrast of 3:1 with the toolbar's background. Where each item lies is read over AT-SPI.
source "$E2E_LIB"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
command -v qt6ct > /dev/null || fail "qt6ct is not installed (scripts/setup.sh)"

if [ -z "${HUELOOM_A11Y_SESSION:-}" ]; then
    export HUELOOM_A11Y_SESSION=1
    exec dbus-run-session -- bash "${BASH_SOURCE[0]}"
fi
/usr/libexec/at-spi-bus-launcher --launch-immediately > "$E2E_DIR/at-spi.log" 2>&1 &
bus_pid=$!
trap '{ [ -z "${APP_PID:-}" ] || kill "$APP_PID"; kill "$bus_pid"; } 2>/dev/null || true' EXIT
export QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

status=0
for look in light dark; do
    mkdir -p "$E2E_DIR/config-$look/qt6ct"
    {
        echo "[Appearance]"
        echo "style=Fusion"
        if [ "$look" = dark ]; then
            echo "custom_palette=true"
            echo "color_scheme_path=/usr/share/qt6ct/colors/darker.conf"
        fi
    } > "$E2E_DIR/config-$look/qt6ct/qt6ct.conf"
    XDG_CONFIG_HOME=$E2E_DIR/config-$look QT_QPA_PLATFORMTHEME=qt6ct start_app "$E2E_DIR/app-$look"
    xdotool mousemove 0 0 # no button under the pointer, none drawn raised
    sleep 0.5
    /usr/bin/python3 "$here/atspi_tree.py" "$APP_PID" toolbar > "$E2E_DIR/toolbar-$look.txt"
    [ "$(grep -c '^icon' "$E2E_DIR/toolbar-$look.txt")" -ge 9 ] || fail "toolbar items: $(cat "$E2E_DIR/toolbar-$look.txt")"
    import -window root -depth 8 "$E2E_DIR/screen-$look.ppm"
    read -r _ x y _ _ < <(grep '^icon' "$E2E_DIR/toolbar-$look.txt" | head -n1)
    convert "$E2E_DIR/screen-$look.ppm" -crop "400x40+$((x - 8))+$((y - 6))" +repage "$E2E_DIR/toolbar-$look.png"
    echo "screenshot: $E2E_DIR/toolbar-$look.png"
    echo "$look palette:"
    grep -v ' ほかのボタン$' "$E2E_DIR/toolbar-$look.txt" |
        /usr/bin/python3 "$here/toolbar_contrast.py" "$E2E_DIR/screen-$look.ppm" || status=1
    close_app
done
[ "$status" -eq 0 ] || fail "a toolbar item does not show in one of the palettes"
