# Shared steps for the scripts under sway: the portals, starting the program, finding its windows
# in the compositor's tree, input through the compositor and pixels through the screenshot tool.
# Positions are in the compositor's layout (logical) coordinates unless device pixels are named.
# shellcheck shell=bash
source "$E2E_LIB" # fail, count_colour
export QT_QPA_PLATFORM=wayland
SCALE=${SWAY_SCALE:-1}
bg_pids=()
# The program first, and given a moment to end, so it does not see the compositor go from under it.
end_all() {
    local p
    if [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2> /dev/null; then
        for _ in $(seq 40); do kill -0 "$APP_PID" 2> /dev/null || break; sleep 0.05; done
    fi
    for p in "${bg_pids[@]}"; do kill "$p" 2> /dev/null || true; done
}
trap end_all EXIT

# The real portal front end with the wlroots back end (which takes the picture) and the gtk one
# (whose Access implementation makes the front end offer Screenshot at all).
start_real_portal() {
    /usr/libexec/xdg-desktop-portal-wlr > "$E2E_DIR/portal-wlr.log" 2>&1 &
    bg_pids+=($!)
    /usr/libexec/xdg-desktop-portal-gtk > "$E2E_DIR/portal-gtk.log" 2>&1 &
    bg_pids+=($!)
    /usr/libexec/xdg-desktop-portal > "$E2E_DIR/portal.log" 2>&1 &
    bg_pids+=($!)
    # Asked only once the front end owns its name, so the bus does not start a second one.
    for _ in $(seq 200); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop 2>/dev/null |
            grep -q 'boolean true' && break
        sleep 0.05
    done
    for _ in $(seq 200); do
        dbus-send --session --print-reply --dest=org.freedesktop.portal.Desktop /org/freedesktop/portal/desktop \
            org.freedesktop.DBus.Properties.Get string:org.freedesktop.portal.Screenshot string:version \
            > /dev/null 2>&1 && return 0
        sleep 0.05
    done
    cat "$E2E_DIR"/portal*.log >&2
    fail "the portal offers no Screenshot interface"
}

# The test's own portal, answering every request with RESPONSE [URI].
start_fake_portal() {
    local out=$E2E_DIR/fake-portal.out
    "$E2E_BIN/fake_portal" "$@" > "$out" 2> "$E2E_DIR/fake-portal.log" &
    bg_pids+=($!)
    for _ in $(seq 200); do
        grep -q ready "$out" 2>/dev/null && return 0
        kill -0 "${bg_pids[-1]}" 2>/dev/null || break
        sleep 0.05
    done
    cat "$E2E_DIR/fake-portal.log" >&2
    fail "the fake portal did not start"
}

# The compositor's view of the program's windows, one line each: title, then the content's
# x y width height in layout coordinates, then whether it is full-screen and focused.
windows() {
    swaymsg -t get_tree | python3 -c '
import json, sys
pid = int(sys.argv[1])
def walk(n):
    if n.get("pid") == pid and n.get("type") in ("con", "floating_con"):
        r, w = n["rect"], n["window_rect"]
        print("%s\t%d %d %d %d\t%d\t%d" % (n.get("name") or "", r["x"] + w["x"], r["y"] + w["y"],
              w["width"], w["height"], n.get("fullscreen_mode", 0), n.get("focused", False)))
    for c in n.get("nodes", []) + n.get("floating_nodes", []):
        walk(c)
walk(json.load(sys.stdin))' "$APP_PID"
}

# The first of the program's windows whose title matches the pattern.
window_titled() { windows | awk -F'\t' -v re="$1" '$1 ~ re { print; exit }'; }

# Waits for a window of the program whose title matches $1; sets WX WY WW WH FULL (and FOUND).
wait_window() {
    local line
    for _ in $(seq 200); do
        line=$(window_titled "$1")
        if [ -n "$line" ]; then
            FOUND=$line
            IFS=$'\t' read -r _ geometry FULL _ <<< "$line"
            read -r WX WY WW WH <<< "$geometry"
            return 0
        fi
        kill -0 "$APP_PID" 2>/dev/null || { cat "$APP_DIR/stdout.log" >&2; fail "the program ended"; }
        sleep 0.05
    done
    windows >&2
    fail "no window titled '$1' appeared"
}

wait_window_gone() {
    for _ in $(seq 200); do
        [ -z "$(window_titled "$1")" ] && return 0
        sleep 0.05
    done
    fail "the window '$1' did not go away"
}

# Copies the program into a fresh folder (unless it is there already) and starts it under Wayland;
# sets APP_DIR APP_PID.
start_app() {
    APP_DIR=${1:-$E2E_DIR/app}
    mkdir -p "$APP_DIR"
    [ "$HUELOOM_BIN" -ef "$APP_DIR/hueloom" ] || cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
    # Each beep the program asks for, of Qt or of the sound theme, is noted in beeps.log: a test
    # machine has no sound server to hear it.
    ( cd "$APP_DIR" && LD_PRELOAD="$E2E_BIN/libbeep_log.so" HUELOOM_BEEP_LOG="$APP_DIR/beeps.log" \
        exec ./hueloom > "$APP_DIR/stdout.log" 2>&1 ) &
    APP_PID=$!
    wait_window '^Hueloom'
    sleep 0.5
}

# The compositor resizes the program's window titled like $1 to W x H; sets WX WY WW WH to what
# the window took.
compositor_resize() { # title-pattern w h
    swaymsg -q "[pid=$APP_PID] resize set width $2 px height $3 px"
    sleep 0.5
    wait_window "$1"
    echo "asked $2x$3: ${WW}x${WH}"
}

# The program saves its settings as it closes, and a busy disk may hold that up for seconds.
wait_exit() {
    for _ in $(seq 400); do kill -0 "$APP_PID" 2>/dev/null || return 0; sleep 0.05; done
    fail "program did not exit"
}

pointer_at() { swaymsg -q seat seat0 cursor set "$1" "$2"; }
# A click of the left button where the pointer is.
click() {
    swaymsg -q seat seat0 cursor press button1
    swaymsg -q seat seat0 cursor release button1
}
key() { wtype "$@"; }
ctrl_key() { wtype -M ctrl "$1" -m ctrl; }

# A picture of the whole output in device pixels.
shot() { grim "$E2E_DIR/$1.png"; echo "screenshot: $E2E_DIR/$1.png"; }
# The colour of one device pixel of the output as RRGGBB.
pixel_at() {
    local lx=$(($1 / SCALE)) ly=$(($2 / SCALE))
    grim -g "$lx,$ly 1x1" -s "$SCALE" - |
        convert - -crop "1x1+$(($1 - lx * SCALE))+$(($2 - ly * SCALE))" -depth 8 txt:- |
        sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1
}

# The program's full-screen window (the capture), if one is shown: its title.
fullscreen_window() { windows | awk -F'\t' '$3 == 1 { print $1; exit }'; }
wait_capture() {
    for _ in $(seq 200); do [ -n "$(fullscreen_window)" ] && return 0; sleep 0.05; done
    windows >&2
    fail "the capture window did not appear"
}
wait_capture_gone() {
    for _ in $(seq 200); do [ -z "$(fullscreen_window)" ] && return 0; sleep 0.05; done
    fail "the capture window did not go away"
}
# Moves the pointer in small steps, as a hand does, each step OFFSET past the point on the line
# (pointer_at's own units).
glide_steps() { # offset x0 y0 x1 y1
    local i
    for i in $(seq 0 10); do
        pointer_at "$(awk -v a="$2" -v b="$4" -v i="$i" -v o="$1" 'BEGIN { print a + (b - a) * i / 10 + o }')" \
                   "$(awk -v a="$3" -v b="$5" -v i="$i" -v o="$1" 'BEGIN { print a + (b - a) * i / 10 + o }')"
        sleep 0.02
    done
}
glide() { glide_steps 0 "$@"; } # x0 y0 x1 y1 (layout coordinates, fractions allowed)
palette_value() { sed -n "s/^$1=//p" "$APP_DIR/hueloom.hlm" | tr -d '\r'; }
beeps() { [ -f "$APP_DIR/beeps.log" ] && wc -l < "$APP_DIR/beeps.log" || echo 0; }
# Bounding box WxH+X+Y of the pixels of one colour inside a rectangle of a screenshot.
colour_box() { # png x y w h RRGGBB
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque "#$6" -fill white -opaque "#$6" \
        -format '%@' info:
}
# A palette file whose second column is the given colour value and everything else white.
write_palette() { # file value
    {
        echo "[SelectColor]"
        for n in $(seq 1 500); do
            if [ "$n" -ge 11 ] && [ "$n" -le 20 ]; then echo "SC_$(printf %03d "$n")=$2"
            else echo "SC_$(printf %03d "$n")=16777215"; fi
        done
    } > "$1"
}

# --- The gradient window: every device pixel names its place ------------------------------------
# The colour of device pixel (x, y) of the gradient window at the output's corner, as a colour
# value and as RRGGBB.
gradient_value() { echo $(($1 % 256 + 256 * ($2 % 256) + 65536 * (16 * ($1 / 256) + $2 / 256))); }
gradient_rgb() { printf '%02X%02X%02X' $(($1 % 256)) $(($2 % 256)) $((16 * ($1 / 256) + $2 / 256)); }
# The layout coordinate of the middle of device pixel p.
centre() { awk -v p="$1" -v s="$SCALE" 'BEGIN { print (p + 0.5) / s }'; }
# One pixel of a screenshot as RRGGBB.
pixel_of() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1; }

# The gradient window floating without a border at the output's corner.
start_gradient() {
    "$E2E_BIN/gradient_window" 200 150 > "$E2E_DIR/gradient.log" 2>&1 &
    bg_pids+=($!)
    for _ in $(seq 200); do [[ $(swaymsg -t get_tree) == *'"name": "gradient"'* ]] && break; sleep 0.05; done
    swaymsg -q '[title="^gradient$"] floating enable, border none, move position 0 0'
}
# The gradient window, then the program with an all-white palette, its window out of the way in the
# opposite corner.
start_gradient_and_app() {
    start_gradient
    APP_DIR=$E2E_DIR/app
    mkdir -p "$APP_DIR"
    write_palette "$APP_DIR/hueloom.hlm" 16777215
    start_app "$APP_DIR"
    swaymsg -q "[pid=$APP_PID] move position $((1280 / SCALE - WW - 4)) $((1024 / SCALE - WH - 30))"
    sleep 0.5
    [ "$(pixel_at 7 5)" = "$(gradient_rgb 7 5)" ] || fail "the gradient is not at the corner: $(pixel_at 7 5)"
    PICKED=16777215
}

# Saves the palette after a pick and sets PICKED to the current cell's colour.
saved_pick() {
    local before=$PICKED
    ctrl_key s
    for _ in $(seq 40); do [ "$(palette_value SC_001)" != "$before" ] && break; sleep 0.05; done
    PICKED=$(palette_value SC_001)
}
