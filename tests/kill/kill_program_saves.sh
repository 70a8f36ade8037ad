#!/usr/bin/env bash
# The real program killed at random moments during Ctrl+S of a palette that is written in place
# (a folder nobody may add to: immutable for root, without write permission for a user), then
# started again: the palette is the old one or the new one, never a mixture, and nothing is left
# beside it or in the state folder. Runs under tests/e2e/with_x.sh:
#
#   KILLS=100 bash tests/e2e/with_x.sh tests/kill/kill_program_saves.sh build/bin/hueloom
source "$E2E_LIB"
kills=${KILLS:-100}

APP_DIR=$E2E_DIR/app LOCKED=$E2E_DIR/locked
export XDG_STATE_HOME=$E2E_DIR/state
mkdir -p "$APP_DIR" "$LOCKED" "$XDG_STATE_HOME"
PALETTE=$LOCKED/pal.hlm
if [ "$(id -u)" -eq 0 ]; then
    lock() { chattr +i "$LOCKED"; }
    unlock() { chattr -i "$LOCKED"; }
else
    lock() { chmod a-w "$LOCKED"; }
    unlock() { chmod u+w "$LOCKED"; }
fi
trap 'kill -9 "${APP_PID:-}" 2>/dev/null || true; unlock' EXIT

# An 8 MB palette: the 500 cells and a long section of another program's that is kept as it is.
{
    echo "[SelectColor]"
    for n in $(seq 1 500); do printf 'SC_%03d=255\n' "$n"; done
    echo "[Notes]"
    awk 'BEGIN { for (i = 1; i <= 200000; i++) printf "Note_%07d=kept as it was by every save\n", i }'
} > "$E2E_DIR/old"
cp "$E2E_DIR/old" "$PALETTE"
printf '[System]\nHueloomFile=%s\n' "$PALETTE" > "$APP_DIR/hueloom.ini"
lock

put_old() {
    unlock
    cat "$E2E_DIR/old" > "$PALETTE" # the same file, as a write in place finds it
    lock
}
# The user picks a cell and types a colour for it, then presses Ctrl+S.
change_and_save() {
    client_geometry "$WID"
    xdotool mousemove $((X + 60)) $((Y + 70)) click 1
    sleep 0.2
    xdotool key Tab
    xdotool type --delay 20 "ff8000"
    sleep 0.2
    xdotool key ctrl+s
}
stop_app() {
    kill -9 "$APP_PID" 2> /dev/null || true
    wait "$APP_PID" 2> /dev/null || true
}

# One save to its end: the new palette, and when after Ctrl+S its writing starts (a journal appears
# or the palette changes) and ends, so that the kills fall on the writing and $MARGIN_MS (50) ms
# around it.
start_app "$APP_DIR"
touch "$E2E_DIR/mark"
t0=$(date +%s%N)
change_and_save
begin_us= end_us=
for _ in $(seq 200000); do
    now_us=$((($(date +%s%N) - t0) / 1000))
    if [ -z "$begin_us" ]; then
        if compgen -G "$XDG_STATE_HOME/hueloom/write-*" > /dev/null || [ "$PALETTE" -nt "$E2E_DIR/mark" ]; then
            begin_us=$now_us
        fi
    elif ! compgen -G "$XDG_STATE_HOME/hueloom/write-*" > /dev/null && ! cmp -s "$PALETTE" "$E2E_DIR/old"; then
        end_us=$now_us
        break
    fi
    [ "$now_us" -lt 20000000 ] || fail "Ctrl+S did not save within 20 s"
done
cp "$PALETTE" "$E2E_DIR/new"
cmp -s "$E2E_DIR/new" "$E2E_DIR/old" && fail "Ctrl+S did not save"
stop_app
margin_us=$((${MARGIN_MS:-50} * 1000))
from_us=$((begin_us > margin_us ? begin_us - margin_us : 0))
span_us=$((end_us + margin_us - from_us))
echo "the save writes from $begin_us to $end_us us after Ctrl+S; kills fall from $from_us to $((from_us + span_us)) us"

old=0 new=0 mixed=0 left=0 journaled=0
for ((i = 1; i <= kills; i++)); do
    put_old
    start_app "$APP_DIR"
    t0=$(date +%s%N)
    change_and_save
    # The moment counts from the same start as the measured save's, before the typing.
    delay=$((from_us + (RANDOM * 32768 + RANDOM) % (span_us + 1)))
    wait_us=$((delay - ($(date +%s%N) - t0) / 1000))
    [ "$wait_us" -le 0 ] || sleep "$(printf '%d.%06d' $((wait_us / 1000000)) $((wait_us % 1000000)))"
    stop_app
    [ -z "$(ls -A "$XDG_STATE_HOME/hueloom" 2> /dev/null)" ] || journaled=$((journaled + 1))
    start_app "$APP_DIR" # the next start
    if cmp -s "$PALETTE" "$E2E_DIR/old"; then
        old=$((old + 1))
    elif cmp -s "$PALETTE" "$E2E_DIR/new"; then
        new=$((new + 1))
    else
        mixed=$((mixed + 1))
        echo "kill $i after $delay us: a mixture ($(stat -c %s "$PALETTE") bytes)"
    fi
    extra=$( (ls -A "$LOCKED"; ls -A "$XDG_STATE_HOME/hueloom" 2> /dev/null) | grep -vx pal.hlm || true)
    if [ -n "$extra" ]; then
        left=$((left + 1))
        echo "kill $i after $delay us left: $(echo $extra)"
    fi
    stop_app
done
echo "program: $kills kills during Ctrl+S: old $old, new $new, mixtures $mixed, kills that left files $left (journals met by the next start: $journaled)"
[ "$mixed" -eq 0 ] && [ "$left" -eq 0 ] || fail "a kill left a mixture or a file"
echo "PASS"
