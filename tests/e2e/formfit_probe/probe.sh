# Shared steps for the formfit end-to-end scripts: start the probe form with a command pipe,
# send it commands, read window-manager properties.
# shellcheck shell=bash
source "$E2E_LIB"
PROBE_BIN=$(dirname "$HUELOOM_BIN")/formfit_probe
[ -x "$PROBE_BIN" ] || fail "formfit_probe not built beside $HUELOOM_BIN"

# Starts the probe with the given arguments. Sets PROBE_PID and WID.
start_probe() {
    PROBE_IN=$E2E_DIR/probe.in
    PROBE_OUT=$E2E_DIR/probe.out
    rm -f "$PROBE_IN" "$PROBE_OUT"
    mkfifo "$PROBE_IN"
    exec 4<> "$PROBE_IN"
    "$PROBE_BIN" "$@" < "$PROBE_IN" > "$PROBE_OUT" 2> "$E2E_DIR/probe.err" &
    PROBE_PID=$!
    APP_PID=$PROBE_PID
    find_probe_window 200 || fail "probe window did not appear"
    sleep 0.5
}

# Waits up to N twentieths of a second for the probe's shown window. Sets WID.
find_probe_window() {
    WID=""
    for _ in $(seq "$1"); do
        WID=$(xdotool search --all --onlyvisible --pid "$PROBE_PID" --name '^formfit probe$' 2>/dev/null | head -n1 || true)
        [ -n "$WID" ] && return 0
        sleep 0.05
    done
    return 1
}

# Sends one command and waits for its answer line, which goes into REPLY_LINE.
probe() {
    local before
    before=$(wc -l < "$PROBE_OUT")
    echo "$*" >&4
    for _ in $(seq 100); do
        if [ "$(wc -l < "$PROBE_OUT")" -gt "$before" ]; then
            REPLY_LINE=$(tail -n1 "$PROBE_OUT")
            return 0
        fi
        sleep 0.05
    done
    fail "probe gave no answer to: $*"
}

# The client area's top-left corner on the screen: sets CX CY.
client_origin() {
    local info
    info=$(xwininfo -id "$WID")
    CX=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$info")
    CY=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$info")
}

# Outer frame from the client's absolute place and the frame extents: sets FX FY FW FH.
# (xdotool getwindowgeometry reports a reparented window's Y one caption too low.)
frame_outer() {
    client_origin
    local info ext l r t b w h
    info=$(xwininfo -id "$WID")
    w=$(sed -n 's/.*Width: *//p' <<< "$info")
    h=$(sed -n 's/.*Height: *//p' <<< "$info")
    ext=$(xprop -id "$WID" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<< "${ext:-0,0,0,0}"
    FX=$((CX - l)); FY=$((CY - t)); FW=$((w + l + r)); FH=$((h + t + b))
}

net_wm_state() { xprop -id "$WID" _NET_WM_STATE 2>/dev/null; }

has_state() { net_wm_state | grep -q "$1"; }

# Waits until the window manager state has (or, with "not", lacks) the atom.
wait_state() {
    local want=$1 atom=$2
    for _ in $(seq 60); do
        if has_state "$atom"; then [ "$want" = has ] && return 0; else [ "$want" = not ] && return 0; fi
        sleep 0.05
    done
    fail "_NET_WM_STATE expected to $want $atom: $(net_wm_state)"
}

# The flags word of WM_HINTS, in decimal.
wm_hints_flags() { xprop -id "$WID" -f WM_HINTS 32c ' $0' WM_HINTS | awk '{print $2}'; }
is_urgent() { [ $(( $(wm_hints_flags) & 256 )) -ne 0 ]; }

stop_probe() {
    echo quit >&4 || true
    for _ in $(seq 100); do kill -0 "$PROBE_PID" 2>/dev/null || return 0; sleep 0.05; done
    kill "$PROBE_PID" 2>/dev/null || true
    fail "probe did not exit"
}
