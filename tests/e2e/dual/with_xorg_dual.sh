#!/usr/bin/env bash
# Runs one end-to-end script on a private Xorg server with the dummy video driver carrying two
# monitors side by side, L at 0,0 and R at 1280,0, 1280 x 1024 each, with openbox. Xvfb cannot carry
# two RandR monitors. DUAL_PRIMARY=R makes R the primary screen (not at the origin).
# Usage: with_xorg_dual.sh SCRIPT HUELOOM_BINARY. Xorg needs root; elsewhere the script is skipped.
set -euo pipefail
script=$1
export HUELOOM_BIN=$2
export E2E_DIR=${E2E_DIR:-$(mktemp -d /tmp/hueloom-e2e.XXXXXX)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export E2E_LIB=$here/lib.sh
skip=77
if [ "$(id -u)" -ne 0 ] || ! command -v Xorg > /dev/null; then
    echo "SKIP: two monitors need Xorg with the dummy driver, run as root"
    exit $skip
fi
cat > "$E2E_DIR/xorg.conf" <<'CONF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3840 1200
    EndSubSection
EndSection
CONF
xorg_pid=""
for _ in $(seq 20); do
    n=$((100 + RANDOM % 800))
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xorg ":$n" -config "$E2E_DIR/xorg.conf" -noreset -nolisten tcp -novtswitch -sharevts \
        -logfile "$E2E_DIR/xorg.log" > "$E2E_DIR/xorg.out" 2>&1 &
    xorg_pid=$!
    for _ in $(seq 200); do
        [ -S "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xorg_pid" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$xorg_pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
        export DISPLAY=:$n
        break
    fi
    xorg_pid=""
done
[ -n "$xorg_pid" ] || { echo "no Xorg server could be started" >&2; cat "$E2E_DIR/xorg.out" >&2; exit 1; }
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
    kill "$xorg_pid" 2>/dev/null || true
    for _ in $(seq 60); do kill -0 "$xorg_pid" 2>/dev/null || return 0; sleep 0.05; done
    kill -9 "$xorg_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do xrandr > /dev/null 2>&1 && break; sleep 0.05; done
xrandr --newmode "2560x1024" 196.00 2560 2744 3016 3472 1024 1027 1037 1063 -hsync +vsync
xrandr --addmode DUMMY0 2560x1024
xrandr --output DUMMY0 --mode 2560x1024
# A monitor named with a leading * is the primary one.
if [ "${DUAL_PRIMARY:-L}" = R ]; then
    xrandr --setmonitor L 1280/338x1024/270+0+0 none
    xrandr --setmonitor '*R' 1280/338x1024/270+1280+0 DUMMY0
else
    xrandr --setmonitor L 1280/338x1024/270+0+0 DUMMY0
    xrandr --setmonitor R 1280/338x1024/270+1280+0 none
fi
xrandr --listmonitors
source "$here/window_manager.sh"
start_window_manager "$E2E_DIR/openbox.log"
wm_pid=$WM_PID
unset QT_QPA_PLATFORM QT_SCALE_FACTOR
export QT_QPA_PLATFORM=xcb
export QT_SCREEN_SCALE_FACTORS="L=1;R=2"
bash "$script"
