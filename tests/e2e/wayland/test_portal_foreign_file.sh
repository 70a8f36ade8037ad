#!/usr/bin/env bash
# The wlroots portal writes every picture to the fixed /tmp/out.png. Another user who made that
# file first, open to all, would get each screenshot written into their file and could put a false
# picture there: hueloom --pick refuses it (status 2, which file and why, no capture shown) and
# leaves the file as it is. The other user's file is made by test_portal_foreign_file.as_root, where
# the session runs as root.
source "$E2E_BIN/wayland_lib.sh"
shot_file=/tmp/out.png
[ -e "$shot_file" ] && [ "$(stat -c %u "$shot_file")" != "$(id -u)" ] ||
    { echo "PASS (skipped: no other user's $shot_file; run as root)"; exit 0; }
# The program copies an upright output itself; a turned one goes through the portal.
swaymsg -q output HEADLESS-1 transform 90
start_real_portal
start_gradient
sleep 0.5

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
( cd "$APP_DIR" && exec ./hueloom --pick > "$E2E_DIR/stdout" 2> "$E2E_DIR/stderr" ) &
APP_PID=$!
seen=""
for _ in $(seq 500); do
    kill -0 "$APP_PID" 2> /dev/null || break
    seen+=$(fullscreen_window)
    sleep 0.02
done
[ -z "$seen" ] || shot shown
if kill -0 "$APP_PID" 2> /dev/null; then
    kill -9 "$APP_PID"
    fail "another user's /tmp/out.png: the pick still runs 10 s later${seen:+, its capture shown}"
fi
STATUS=0
wait "$APP_PID" || STATUS=$?
APP_PID=""
[ "$STATUS" -eq 2 ] || fail "another user's /tmp/out.png: status $STATUS ($(cat "$E2E_DIR/stderr"))"
[ -z "$seen" ] || fail "another user's /tmp/out.png: a capture was shown"
[ ! -s "$E2E_DIR/stdout" ] || fail "printed '$(cat "$E2E_DIR/stdout")'"
want="デスクトップ ポータルの画像 $shot_file を読みませんでした: 別のユーザー (uid 65534) のファイルです"
grep -qF "$want" "$E2E_DIR/stderr" || fail "standard error: '$(cat "$E2E_DIR/stderr")', want '$want'"
[ "$(stat -c %u "$shot_file")" = 65534 ] || fail "the file changed hands"
echo "another user's /tmp/out.png: status 2, '$(grep -F ポータル "$E2E_DIR/stderr")', the file stays theirs"
echo "PASS"
