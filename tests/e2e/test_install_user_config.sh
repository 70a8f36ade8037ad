#!/usr/bin/env bash
# An installed copy whose folder cannot be written keeps its settings and palette in the user's
# configuration folder.
source "$E2E_LIB"
build=$(dirname "$(dirname "$HUELOOM_BIN")")
chmod 755 "$E2E_DIR"
prefix=$E2E_DIR/opt
cmake --install "$build" --prefix "$prefix" > "$E2E_DIR/install.log" || fail "install failed"

if [ "$(id -u)" -eq 0 ]; then
    user=hueloom-e2e
    # Another run of this script beside this one may be adding the user at the same moment.
    id "$user" > /dev/null 2>&1 || useradd --shell /bin/bash "$user" 2> /dev/null || id "$user" > /dev/null
    # A home of this run's own: runs side by side (two build trees) would otherwise share one
    # configuration folder, and each copy would meet the other's palette.
    home=$E2E_DIR/home
    mkdir -p "$home"
    chown "$user" "$home"
    as_user() { runuser -u "$user" -- env -u XDG_CONFIG_HOME HOME="$home" DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb "$@"; }
else
    chmod -R a-w "$prefix"
    home=$E2E_DIR/home
    mkdir -p "$home"
    as_user() { env -u XDG_CONFIG_HOME HOME="$home" "$@"; }
fi
config=$home/.config/hueloom

run_installed() {
    ( cd / && as_user "$prefix/bin/hueloom" > "$E2E_DIR/installed.log" 2>&1 ) &
    APP_PID=$!
    WID=""
    for _ in $(seq 200); do
        WID=$(xdotool search --onlyvisible --name '^Hueloom' 2>/dev/null | head -n1 || true)
        [ -n "$WID" ] && break
        sleep 0.05
    done
    [ -n "$WID" ] || { cat "$E2E_DIR/installed.log"; fail "installed program did not start"; }
    sleep 0.5
}

run_installed
close_app
[ -s "$config/hueloom.ini" ] || fail "no settings in $config after close"
grep -q "HueloomFile=$config/hueloom.hlm" "$config/hueloom.ini" || fail "default palette not in $config: $(cat "$config/hueloom.ini")"
[ ! -e "$prefix/bin/hueloom.ini" ] || fail "settings were written beside the installed program"

run_installed
client_geometry "$WID"
xdotool mousemove $((X + 100)) $((Y + 100)) click 1 sleep 0.2 key Tab
xdotool type --delay 50 "123456"
xdotool key ctrl+s
for _ in $(seq 200); do grep -q '^SC_' "$config/hueloom.hlm" 2>/dev/null && break; sleep 0.05; done
[ -s "$config/hueloom.hlm" ] || fail "no palette in $config after Ctrl+S"
grep -q '^SC_' "$config/hueloom.hlm" || fail "palette has no cells"
close_app
echo "settings and palette in $config"
echo PASS
