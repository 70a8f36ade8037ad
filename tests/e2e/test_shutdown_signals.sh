#!/usr/bin/env bash
# A termination request (SIGTERM, SIGINT, SIGHUP: a logout, a terminal closing, Ctrl+C) ends the
# program within seconds whatever it shows: the window alone, a question of its own, or a message
# box at start-up, when the window is not up yet. With the window up the settings are written and
# the palette is left as it was; at start-up nothing is written at all.
source "$E2E_LIB"

APP_DIR=$E2E_DIR/app
mkdir -p "$APP_DIR" "$E2E_DIR/work"
cp "$HUELOOM_BIN" "$APP_DIR/hueloom"
ini=$APP_DIR/hueloom.ini
palette=$APP_DIR/hueloom.hlm

run() { # args...
    ( cd "$E2E_DIR/work" && exec "$APP_DIR/hueloom" "$@" > "$E2E_DIR/run.log" 2>&1 ) &
    APP_PID=$!
}
# Sends the signal and waits 5 s at most for the program to end; sets STATUS.
end_with() { # signal what
    kill -s "$1" "$APP_PID"
    for _ in $(seq 100); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$APP_PID" 2>/dev/null; then
        shot "still-running-$1"
        fail "SIG$1 $2: the program still runs 5 s later"
    fi
    STATUS=0
    wait "$APP_PID" || STATUS=$?
    APP_PID=""
    [ "$STATUS" -eq 0 ] || fail "SIG$1 $2: status $STATUS"
}
fingerprint() { sha256sum "$@" 2>/dev/null | sort; }

# The settings of an earlier run, remembering a palette with one grey cell, two columns in.
printf '[SelectColor]\nSC_001=8421504\n' > "$palette"
printf '[System]\nWndWidth=7000\nCol=2\nRow=3\nLeftCol=0\nHueloomFile=%s\n' "$palette" > "$ini"
ln -s loop.hlm "$E2E_DIR/work/loop.hlm" # a name that leads nowhere: a link to itself

# A start-up box for a missing file named on the command line, before the window shows.
for signal in TERM INT HUP; do
    before=$(fingerprint "$ini" "$palette")
    run gone.hlm
    wait_box
    end_with "$signal" "during the start-up box for a named file"
    [ "$(fingerprint "$ini" "$palette")" = "$before" ] && [ ! -e "$E2E_DIR/work/gone.hlm" ] ||
        fail "SIG$signal during the start-up box changed a file"
    echo "SIG$signal during the start-up box for a named file: ended, nothing written"
done

# A start-up box while the window loads: the remembered palette's name leads nowhere.
printf '[System]\nWndWidth=7000\nCol=2\nRow=3\nLeftCol=0\nHueloomFile=%s\n' \
    "$E2E_DIR/work/loop.hlm" > "$ini"
before=$(fingerprint "$ini" "$palette")
run
wait_box
end_with TERM "during the box for the remembered palette"
[ "$(fingerprint "$ini" "$palette")" = "$before" ] ||
    fail "SIGTERM during the box for the remembered palette changed a file"
echo "SIGTERM during the box for the remembered palette: ended, nothing written"

# The window up, with and without its question open: the settings are written, the palette is not.
printf '[System]\nWndWidth=7000\nCol=2\nRow=3\nLeftCol=0\nHueloomFile=%s\n' "$palette" > "$ini"
for signal in TERM INT HUP; do
    for asking in no yes; do
        palette_before=$(fingerprint "$palette")
        rm -f "$ini"
        run
        wait_window '^Hueloom - '
        WID=$FOUND
        sleep 0.5
        if [ "$asking" = yes ]; then
            client_geometry "$WID"
            xdotool mousemove $((X + 60)) $((Y + 70)) click 1
            sleep 0.2
            xdotool key Tab
            xdotool type --delay 60 "ff8000"
            sleep 0.3
            close_asking
            what="during the close question"
        else
            what="with the window up"
        fi
        end_with "$signal" "$what"
        grep -q "^HueloomFile=$palette" "$ini" 2>/dev/null ||
            fail "SIG$signal $what: the settings were not written"
        [ "$(fingerprint "$palette")" = "$palette_before" ] || fail "SIG$signal $what: the palette changed"
        echo "SIG$signal $what: ended, settings written, palette as it was"
    done
done
echo "PASS"
