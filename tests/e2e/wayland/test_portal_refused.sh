#!/usr/bin/env bash
# A portal of the test's own answers the eyedropper's request: a refusal (response 1, cancelled by
# the user; 2, ended otherwise) and an answer whose picture cannot be read each fail the pick as a
# failed grab does: two beeps, no capture window, nothing changed, and the portal asked once. The
# beeps are the desktop's sound-theme bell, since Qt has none to ring there.
source "$E2E_BIN/wayland_lib.sh"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR"
write_palette "$APP_DIR/hueloom.hlm" $((0x33 + 256 * 0x66 + 65536 * 0xCC))
cp "$APP_DIR/hueloom.hlm" "$E2E_DIR/palette-before.hlm"
printf 'not a picture' > "$E2E_DIR/text.png"
mkfifo "$E2E_DIR/pipe.png"

start_app "$APP_DIR"
cases=(
    "1"
    "2"
    "0 file://$E2E_DIR/missing.png"
    "0 file://$E2E_DIR/text.png"
    "0 file://$E2E_DIR/pipe.png"
    "0 not-a-uri"
)
for answer in "${cases[@]}"; do
    # shellcheck disable=SC2086 # the answer is the response and the URI
    start_fake_portal $answer
    before=$(beeps)
    pointer_at 600 500
    ctrl_key t
    for _ in $(seq 60); do [ "$(beeps)" -ge $((before + 2)) ] && break; sleep 0.05; done
    sleep 0.5
    asked=$(grep -c '^asked interactive=false$' "$E2E_DIR/fake-portal.out" || true)
    echo "answer '$answer': $(($(beeps) - before)) beeps, portal asked $asked times"
    [ "$(beeps)" -eq $((before + 2)) ] || fail "answer '$answer': $(($(beeps) - before)) beeps, want 2"
    [ "$asked" -eq 1 ] || fail "answer '$answer': the portal was asked $asked times"
    [ -z "$(fullscreen_window)" ] || fail "answer '$answer': a capture window appeared"
    kill "${bg_pids[-1]}"
    wait "${bg_pids[-1]}" 2> /dev/null || true
done

# Qt's beep rings nothing under Wayland: each of those beeps is the sound theme's bell.
sounds=$(grep -c '^sound bell$' "$APP_DIR/beeps.log" || true)
echo "$(beeps) beeps in all, $sounds of them the sound theme's bell"
[ "$sounds" -eq "$(beeps)" ] || fail "only $sounds of $(beeps) beeps played the sound theme's bell: $(sort "$APP_DIR/beeps.log" | uniq -c | tr '\n' ' ')"

# The program goes on as before: its palette saves unchanged.
ctrl_key s
sleep 0.5
cmp -s <(tr -d '\r' < "$APP_DIR/hueloom.hlm") <(tr -d '\r' < "$E2E_DIR/palette-before.hlm") ||
    fail "the palette changed"
echo "PASS"
