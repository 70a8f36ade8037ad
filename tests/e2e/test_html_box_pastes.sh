#!/usr/bin/env bash
# What developer tools hand out, pasted through the system clipboard into the real window's HTML
# box: each text paints the selected cell the browser's colour (headless Chromium's, alpha aside),
# and each text the program refuses leaves the cell as it was and shows why in a tip under the box.
source "$E2E_LIB"

start_app
client_geometry "$WID"
find_grid
# The HTML box sits in the editor's frame (3240 twips down), at 630, 300 inside it.
HTML_X=$((X + 2 + 42 + 31)); HTML_Y=$((Y + MENU_OFFSET + 216 + 20 + 9))
xdotool mousemove "$(cell_x 3)" "$(cell_y 2)" click 1
sleep 0.3
xdotool mousemove "$HTML_X" "$HTML_Y" click 1
sleep 0.3

# Visible windows of the program other than the main one: the tip.
tips() { xdotool search --all --onlyvisible --pid "$APP_PID" '' 2>/dev/null | grep -vx "$WID" || true; }
paste() {
    printf '%s' "$1" | xclip -i -selection clipboard
    sleep 0.2
    xdotool key ctrl+a ctrl+v
    sleep 0.4
}

while IFS='|' read -r text colour; do
    [ -n "$text" ] || continue
    # A known colour first, so that every paste shows a change.
    paste '#010203'
    [ "$(cell_pixel 3 2)" = 010203 ] || fail "the cell did not take #010203: $(cell_pixel 3 2)"
    paste "$text"
    got=$(cell_pixel 3 2)
    if [ "$colour" = refused ]; then
        [ "$got" = 010203 ] || fail "'$text' is refused but the cell became $got"
        for _ in $(seq 40); do [ -n "$(tips)" ] && break; sleep 0.05; done
        [ -n "$(tips)" ] || fail "'$text' was refused without a tip"
        [ "$text" = '#12345' ] && shot refused-hex-length
        xdotool mousemove "$HTML_X" "$HTML_Y" click 1 # the tip goes
        sleep 0.3
    else
        [ "$got" = "$colour" ] || fail "'$text' painted $got, the browser paints $colour"
    fi
    echo "pasted $text: $got"
done <<'TABLE'
rgba(93, 29, 108, 0.68)|5D1D6C
rgb(255 0 0 / 50%)|FF0000
rgb(43, 103, 8, 0.55)|2B6708
rgb(100% 50% 0%)|FF8000
rgb(52.15% 167 123.3)|85A77B
#9D32|99DD33
#18FA4F0B|18FA4F
hwb(431.7 -4% 86.627%)|1B2200
color(display-p3 1 0 0)|FF0000
color-mix(in oklch, red, blue)|BA00C2
oklch(from #336699 calc(l + 0.1) c h)|5084B9
#12345|refused
currentcolor|refused
rgb(1 2)|refused
TABLE
echo "pastes into the HTML box: ok"
# The palette changed: the close would ask; the script's end stops the program.
