#!/usr/bin/env bash
# Inside the private session bus: starts sway headless on one 1280 x 1024 output, then PipeWire and
# the seat's input devices, and runs the script. The portals are the script's choice (wayland_lib.sh).
set -euo pipefail
script=$1
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d /tmp/hueloom-wl-run.XXXXXX)
export WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman XDG_CURRENT_DESKTOP=sway
export XDG_SESSION_TYPE=wayland
unset DISPLAY

pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
    # The document portal, started along with the others, mounts a file system here.
    fusermount -u "$XDG_RUNTIME_DIR/doc" 2> /dev/null || true
    rm -rf "$XDG_RUNTIME_DIR"
}
trap cleanup EXIT

cat > "$E2E_DIR/sway.conf" <<CONF
output HEADLESS-1 resolution 1280x1024 position 0,0 scale ${SWAY_SCALE:-1}
CONF
sway -c "$E2E_DIR/sway.conf" > "$E2E_DIR/sway.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -print -quit)
    ipc=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'sway-ipc.*' -print -quit)
    [ -n "$socket" ] && [ -n "$ipc" ] && break
    kill -0 "${pids[0]}" 2> /dev/null || break
    sleep 0.05
done
if [ -z "${socket:-}" ] || [ -z "${ipc:-}" ]; then
    cat "$E2E_DIR/sway.log" >&2
    echo "sway did not start" >&2
    exit 1
fi
export WAYLAND_DISPLAY=${socket##*/} SWAYSOCK=$ipc
# For the scripts that take the compositor away from under the program.
export SWAY_PID=${pids[0]}
for _ in $(seq 100); do swaymsg -t get_outputs > /dev/null 2>&1 && break; sleep 0.05; done
dbus-update-activation-environment XDG_RUNTIME_DIR WAYLAND_DISPLAY XDG_CURRENT_DESKTOP SWAYSOCK
pipewire > "$E2E_DIR/pipewire.log" 2>&1 &
pids+=($!)
# A headless seat has neither pointer nor keyboard, so no client would ever see the pointer. The VNC
# server adds a virtual one of each for as long as it runs (on a socket file: no network); the
# pointer is then driven with swaymsg, the keys with wtype.
wayvnc --unix-socket "$XDG_RUNTIME_DIR/vnc.sock" > "$E2E_DIR/wayvnc.log" 2>&1 &
pids+=($!)
for _ in $(seq 200); do
    [ "$(swaymsg -t get_seats | python3 -c 'import json,sys; print(json.load(sys.stdin)[0]["capabilities"])')" = 3 ] && break
    sleep 0.05
done

bash "$script"
