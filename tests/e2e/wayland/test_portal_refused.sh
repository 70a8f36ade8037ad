#!/usr/bin/env bash
# A portal of the test's own answers the eyedropper's request: a refusal (response 1, cancelled by
# the user; 2, ended otherwise) and an answer whose picture cannot be read each fail the pick as a
# failed grab does: two beeps, no capture window, nothing changed, and the portal asked once. The
# beeps are the desktop's sound-theme bell, since Qt has none to ring there. The first refusal (2)
# of the run also says why and how to allow screenshots again, and offers the desktop's own dialog
# (declined here); a later one says nothing.
source "$E2E_BIN/wayland_lib.sh"
# The program copies an output itself only when it is upright: a turned one goes through the
# portal, which is the test's own here.
swaymsg -q output HEADLESS-1 transform 90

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
    "2"
)
told=0
for answer in "${cases[@]}"; do
    # shellcheck disable=SC2086 # the answer is the response and the URI
    start_fake_portal $answer
    before=$(beeps)
    pointer_at 600 500
    ctrl_key t
    # A loaded machine may take seconds over each step; the waits end as soon as the step is seen.
    for _ in $(seq 200); do [ "$(beeps)" -ge $((before + 2)) ] && break; sleep 0.05; done
    grep -q '^asked ' "$E2E_DIR/fake-portal.out" || fail "answer '$answer': Ctrl+T never asked the portal"
    if [ "$answer" = 2 ] && [ "$told" -eq 0 ]; then
        for _ in $(seq 100); do windows | grep -q $'^Hueloom\t' && break; sleep 0.05; done
        sleep 0.5
        messages=$(windows | grep -c $'^Hueloom\t' || true)
        [ "$messages" -eq 1 ] || fail "the first refusal said nothing (or more than once): $messages messages"
        told=1
        key -k Escape # No: no dialog of the desktop's
        for _ in $(seq 60); do [ "$(windows | grep -c $'^Hueloom\t' || true)" -eq 0 ] && break; sleep 0.05; done
    else
        sleep 0.5
        messages=$(windows | grep -c $'^Hueloom\t' || true)
        [ "$messages" -eq 0 ] || fail "answer '$answer': a message came up"
    fi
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
