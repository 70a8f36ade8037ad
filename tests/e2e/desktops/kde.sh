#!/usr/bin/env bash
# Inside a private session bus, as the test user (run.sh): KWin headless (its virtual back end) on one
# output of 1280 x 1024 points at DESKTOP_SCALE, with KDE's portal at hand; the pointer and keys
# through KWin's fake-input protocol (kwin_fake_input); the program allowed KWin's screenshots by a
# desktop entry of its own; then the checks (checks.sh).
set -euo pipefail
source "$E2E_BIN/desktop_lib.sh"
DESKTOP=kde
export XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
# KDE's portal answers 1 (cancelled) where the user has no Pictures folder to save into.
mkdir -p "$HOME/Pictures"

# KWin lets a program take its screenshots when the desktop entry whose Exec is the program's
# executable lists the interface in X-KDE-DBUS-Restricted-Interfaces: the entry as installed with
# the program, in the user's applications as a user's own install puts it.
mkdir -p "$HOME/.local/share/applications"
cp "$(dirname "$HUELOOM_BIN")/../share/applications/io.hueloom.Hueloom.desktop" "$HOME/.local/share/applications/"
grep -q '^X-KDE-DBUS-Restricted-Interfaces=.*org.kde.KWin.ScreenShot2' \
    "$HOME/.local/share/applications/io.hueloom.Hueloom.desktop" || fail "the desktop entry does not ask for KWin's screenshots"
kbuildsycoca5 > "$E2E_DIR/kbuildsycoca.log" 2>&1

# Fake input is for trusted clients only: the tests' one is, in this session. The scripts' print()
# reaches the log only with KWin's scripting messages switched on.
KWIN_WAYLAND_NO_PERMISSION_CHECKS=1 QT_LOGGING_RULES='kwin_scripting=true' \
    "$E2E_BIN/kwin_wayland" --virtual --width 1280 --height 1024 --scale "$SCALE" --socket hueloom-kwin \
    --no-lockscreen --no-global-shortcuts --no-kactivities > "$E2E_DIR/kwin.log" 2>&1 &
bg_pids+=($!)
kwin_pid=$!
for _ in $(seq 300); do
    [ -S "$XDG_RUNTIME_DIR/hueloom-kwin" ] &&
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.kde.KWin 2> /dev/null | grep -q 'boolean true' && break
    kill -0 "$kwin_pid" 2> /dev/null || break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/hueloom-kwin" ] || { tail -30 "$E2E_DIR/kwin.log" >&2; fail "KWin did not come up"; }
export WAYLAND_DISPLAY=hueloom-kwin
# KDE's portal, started by the bus, draws its dialogs through Qt 5's Wayland plugin.
dbus-update-activation-environment XDG_RUNTIME_DIR WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    KDE_FULL_SESSION KDE_SESSION_VERSION QT_QPA_PLATFORM

# What a script of KWin's prints, as text: each script is loaded, run and unloaded. Queries run in
# subshells too: each is named by the time it started.
kwin_script() {
    local id
    id=$(date +%s%N)-$BASHPID
    local name=hueloom-query-$id file=$E2E_DIR/query-$id.js mark="hueloom-answer-$id:"
    printf 'print("%s" + JSON.stringify((function () { %s })()));\n' "$mark" "$1" > "$file"
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.loadScript "$file" "$name" > /dev/null
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.start > /dev/null
    local line=""
    for _ in $(seq 100); do
        line=$(grep -a -m1 -F "$mark" "$E2E_DIR/kwin.log" || true)
        [ -n "$line" ] && break
        sleep 0.02
    done
    gdbus call --session -d org.kde.KWin -o /Scripting -m org.kde.kwin.Scripting.unloadScript "$name" > /dev/null
    rm -f "$file"
    [ -n "$line" ] || fail "KWin's script printed nothing: $1"
    python3 -c 'import json, sys; v = json.loads(sys.argv[1].split(sys.argv[2], 1)[1]); print(v if isinstance(v, str) else json.dumps(v))' \
        "$line" "$mark"
}
echo "KWin $("$E2E_BIN/kwin_wayland" --version 2> /dev/null | sed 's/[^0-9.]//g'): workspace $(kwin_script \
    'var r = workspace.virtualScreenGeometry; return r.width + "x" + r.height;') points at scale $SCALE"

start_input "$E2E_BIN/kwin_fake_input"

# --- What checks.sh asks of a desktop -----------------------------------------------------------
# KWin's layout is in points, as the program's windows are.
windows() {
    kwin_script "var out = [], cs = workspace.clientList();
        for (var i = 0; i < cs.length; ++i) {
            var c = cs[i], g = c.frameGeometry;
            if (c.pid != ${1:-$APP_PID}) continue;
            out.push([c.caption, [g.x, g.y, g.width, g.height].map(Math.floor).join(' '),
                      c.fullScreen ? 1 : 0, c.active ? 1 : 0].join('\t'));
        }
        return out.join('\n');"
}
pointer_at() { send_input move "$(awk -v v="$1" -v s="$SCALE" 'BEGIN { print v / s }')" \
                               "$(awk -v v="$2" -v s="$SCALE" 'BEGIN { print v / s }')"; }
# KWin keeps the pointer at whole points.
pointer_position() { kwin_script "var p = workspace.cursorPos; return (p.x * $SCALE) + ' ' + (p.y * $SCALE);"; }
# KWin tells clients the pointer's place in whole points only (a move to 101.5 reaches the program as
# 102): the pointer goes to the point whose top-left device pixel is the nearest above and left, and
# the capture's own arrow keys go the rest of the way, a device pixel at a time.
aim() {
    local i
    pointer_at $(($1 / SCALE * SCALE)) $(($2 / SCALE * SCALE))
    for ((i = 0; i < $1 % SCALE; ++i)); do key Right; done
    for ((i = 0; i < $2 % SCALE; ++i)); do key Down; done
}
click() { send_input button 1; send_input button 0; }
key_down() { send_input key "$(key_code "$1")" 1; }
key_up() { send_input key "$(key_code "$1")" 0; }
shot() { echo "no screenshot on KDE: $1"; }

# Each pick took KWin's picture: the program never fell back to the portal.
desktop_checks() {
    ! grep -q 'no picture of the screen from KWin' "$APP_DIR/stdout.log" ||
        fail "KWin gave no picture: $(grep -m1 'from KWin' "$APP_DIR/stdout.log")"
    echo "every picture came from KWin"
}

source "$E2E_BIN/checks.sh"
