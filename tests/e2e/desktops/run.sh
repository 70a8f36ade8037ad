#!/usr/bin/env bash
# run.sh [DESKTOP:SCALE...]: the eyedropper on real desktops, headless: GNOME (gnome.sh) and KDE
# Plasma's KWin (kde.sh), each at scale 1 and 2 unless named (gnome:1 gnome:2 kde:1 kde:2). Run as
# root, after scripts/setup.sh desktops: it checks the packages, installs no package, builds the
# program and the tests' helpers in BUILD_DIR (build/ unless given), installs the program into each
# session's folder (cmake --install), and runs each desktop as an
# unprivileged user of its own with a fresh home, a private session bus and a /tmp of the session's
# own (../wayland/private_tmp.sh). A failing run keeps its logs and screenshots in /tmp.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../../.." && pwd)
build=${BUILD_DIR:-$root/build}
[ "$(id -u)" -eq 0 ] || { echo "run.sh: run as root (it makes a test user and mount namespaces)" >&2; exit 2; }
"$root/scripts/setup.sh" test --check
"$root/scripts/setup.sh" desktops --check
[ -f "$build/CMakeCache.txt" ] || { echo "run.sh: no build in $build: run scripts/build.sh first" >&2; exit 2; }
cmake --build "$build" --target hueloom gradient_window beep_log > /dev/null
runs=("$@")
[ ${#runs[@]} -gt 0 ] || runs=(gnome:1 gnome:2 kde:1 kde:2)

# What every session needs, where the test user can read it.
stage=$(mktemp -d /tmp/hueloom-desktops.XXXXXX)
trap 'rm -rf "$stage"' EXIT
cp "$build/tests/e2e/gradient_window/gradient_window" \
   "$build/tests/e2e/beep_log/libbeep_log.so" "$here"/*.sh "$here"/*.py \
   "$here/../wayland/wayland_lib.sh" "$here/../lib.sh" "$stage/"
cp -r "$here/gnome-extension" "$stage/"
# KDE's input: a client of KWin's fake-input protocol, built here from the protocol's description.
protocol=/usr/share/plasma-wayland-protocols/fake-input.xml
wayland-scanner client-header "$protocol" "$stage/fake-input-client-protocol.h"
wayland-scanner private-code "$protocol" "$stage/fake-input-protocol.c"
cc -O2 -Wall -Wextra -Werror -I"$stage" "$here/kwin_fake_input.c" "$stage/fake-input-protocol.c" \
   -lwayland-client -o "$stage/kwin_fake_input"
# kwin_wayland carries a file capability (cap_sys_resource) that a container's bounding set may
# forbid, and then it does not start at all; a plain copy carries none.
cp /usr/bin/kwin_wayland "$stage/kwin_wayland"
chmod -R a+rX "$stage"

user=hueloom-desk
id "$user" > /dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
home=$(getent passwd "$user" | cut -d: -f6)
case $home in /home/?*) ;; *) echo "run.sh: $user's home is $home, not under /home" >&2; exit 2 ;; esac
summary=()
status=0
for run in "${runs[@]}"; do
    desktop=${run%%:*}
    scale=${run#*:}
    [ -f "$here/$desktop.sh" ] || { echo "run.sh: no desktop '$desktop'" >&2; exit 2; }
    # A fresh home: what the desktop keeps (the portal's permissions among it) starts empty.
    rm -rf "$home"
    mkdir -p "$home"
    chown "$user:" "$home"
    dir=$(mktemp -d "/tmp/hueloom-$desktop-$scale.XXXXXX")
    # The session sees only its own folder of the machine's /tmp.
    cp -r "$stage" "$dir/bin"
    # The program as a user installs it, into the session's folder: its desktop entry names it there.
    cmake --install "$build" --prefix "$dir/prefix" > "$dir/install.log"
    chown -R "$user:" "$dir"
    started=$(date +%s)
    echo "=== $desktop at scale $scale (logs in $dir)"
    result=0
    # Inside the mount namespace, /run/systemd is emptied too: mutter, finding seats there, would
    # ask a logind that does not run in a container.
    bash "$here/../wayland/private_tmp.sh" "$dir" bash -c '
        mount -t tmpfs -o mode=755 hueloom-run-systemd /run/systemd
        exec "$@"' run-systemd \
        runuser -u "$user" -- env -i PATH="$PATH" HOME="$home" USER="$user" LANG=C.UTF-8 \
        E2E_DIR="$dir" E2E_BIN="$dir/bin" E2E_LIB="$dir/bin/lib.sh" DESKTOP_SCALE="$scale" \
        HUELOOM_BIN="$dir/prefix/bin/hueloom" \
        dbus-run-session -- bash "$dir/bin/$desktop.sh" 2>&1 | tee "$dir/output.log" || result=1
    seconds=$(($(date +%s) - started))
    # Whatever the session started and left (services the bus started for it) ends with it: the
    # user is this script's own.
    leftover=$(ps -o pid= -u "$user" || true)
    if [ -n "$leftover" ]; then
        # shellcheck disable=SC2086 # one process id a word
        kill -KILL $leftover 2> /dev/null || true
    fi
    if [ "$result" -eq 0 ]; then
        summary+=("PASS $desktop scale $scale (${seconds} s)")
        rm -rf "$dir"
    else
        summary+=("FAIL $desktop scale $scale (${seconds} s, logs in $dir)")
        status=1
    fi
done
printf '%s\n' "${summary[@]}"
exit "$status"
