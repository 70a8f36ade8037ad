#!/usr/bin/env bash
# Where Qt's platform cannot start, or starts on no desktop, the program ends at once with status 2
# and the reason (no abort, no core file, no pick that never ends, no VNC server); a wrong option is
# told whatever the display. Qt's own choice is followed: its -display, and its fallback from a
# Wayland socket that answers nothing to the X server.
source "$E2E_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/eyedropper_lib.sh"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
export XDG_RUNTIME_DIR=$E2E_DIR/runtime # no compositor's socket in it
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
real_display=$DISPLAY
# A display number no server has.
unused=:$(( ${DISPLAY#:} + 1000 ))

# Runs the program with the environment changes given before "--"; sets STATUS and ERR, failing
# when it runs past 10 s.
ends() { # VAR=value... -- args...
    local vars=()
    while [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    STATUS=0
    ( cd "$APP_DIR" && exec env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${vars[@]}" \
        timeout -s KILL 10 ./hueloom "$@" > "$E2E_DIR/out" 2> "$E2E_DIR/err" ) || STATUS=$?
    ERR=$(grep -v '^QStandardPaths' "$E2E_DIR/err" || true)
    [ "$STATUS" -ne 137 ] || fail "${vars[*]} hueloom $*: still running after 10 s"
}
expect() { # status text what
    [ "$STATUS" -eq "$1" ] || fail "$3: status $STATUS, want $1 ($ERR)"
    [[ $ERR == *"$2"* ]] || fail "$3: standard error '$ERR', want '$2'"
    echo "$3: $STATUS, $ERR"
}

for args in --pick "" "--eyedropper"; do
    ends DISPLAY="$unused" -- $args
    expect 2 "hueloom: 画面を読み取れません: 画面に接続できません (X サーバー $unused)" \
        "DISPLAY naming no server, hueloom $args"
    ends -u DISPLAY WAYLAND_DISPLAY=nothing -- $args
    expect 2 "画面に接続できません (Wayland コンポジター nothing、X サーバー (DISPLAY がありません))" \
        "WAYLAND_DISPLAY naming nothing, hueloom $args"
done
ends DISPLAY="$unused" -- --bogus
expect 2 "hueloom: 知らないオプションです: bogus" "DISPLAY naming no server, hueloom --bogus"
ends DISPLAY="$unused" -- -platform xcb --pick --format lab
expect 2 "知らない形式です: lab" "a wrong format after Qt's -platform"

# A plug-in that Qt cannot start for reasons of its own: its words, status 2, no abort.
ends QT_QPA_PLATFORM=no-such-platform --
expect 2 "hueloom: 画面を読み取れません: Qt のプラットフォームを始められません (" \
    "QT_QPA_PLATFORM=no-such-platform, the window"

# Platforms that show no desktop: a pick is refused before Qt starts them (vnc would listen).
for platform in offscreen vnc minimal; do
    ends QT_QPA_PLATFORM=$platform -- --pick
    expect 2 "Qt のプラットフォーム $platform には色を取るデスクトップがありません" "QT_QPA_PLATFORM=$platform --pick"
done
ends -- -platform offscreen --pick
expect 2 "Qt のプラットフォーム offscreen には" "-platform offscreen --pick"
[ ! -e "$APP_DIR/hueloom.ini" ] || fail "a refused start wrote the settings"

# The window still runs where no desktop is (the widget tests use offscreen).
( cd "$APP_DIR" && exec env QT_QPA_PLATFORM=offscreen ./hueloom > "$E2E_DIR/out" 2>&1 ) &
APP_PID=$!
sleep 2
kill -0 "$APP_PID" 2>/dev/null || fail "the window under offscreen ended: $(cat "$E2E_DIR/out")"
kill -TERM "$APP_PID"
wait_exit
APP_PID=""
echo "the window under offscreen runs until asked to end"

# Qt's -display, and its fallback past a Wayland socket nobody answers on: the pick starts on the
# real X server and Esc ends it with 1.
for how in "-display" "wayland-fallback"; do
    if [ "$how" = -display ]; then
        ( cd "$APP_DIR" && exec env DISPLAY="$unused" ./hueloom -display "$real_display" --pick \
            > "$E2E_DIR/out" 2> "$E2E_DIR/err" ) &
    else
        ( cd "$APP_DIR" && exec env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nothing ./hueloom --pick \
            > "$E2E_DIR/out" 2> "$E2E_DIR/err" ) &
    fi
    APP_PID=$!
    wait_capture
    xdotool key Escape
    STATUS=0
    wait "$APP_PID" || STATUS=$?
    APP_PID=""
    [ "$STATUS" -eq 1 ] || fail "$how: the pick ended with $STATUS ($(cat "$E2E_DIR/err"))"
    echo "$how: the pick started on $real_display, Esc ended it with 1"
done
echo "PASS"
