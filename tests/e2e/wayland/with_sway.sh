#!/usr/bin/env bash
# Runs one end-to-end script inside a headless Wayland compositor (sway) with its own session bus,
# PipeWire and the desktop portals at hand. Usage: with_sway.sh SCRIPT HUELOOM_BINARY [FIXTURE...]
# The fixtures (helper programs of the tests) are found by name in $E2E_BIN. SWAY_SCALE sets the
# output's scale (1 unless given).
# Sway refuses to run as root: as root, the script hands everything to a test user of its own, in
# a /tmp of the session's own (private_tmp.sh), so nothing the user's session writes there outlives
# it to stand in other users' way.
set -euo pipefail
script=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
own_dir=""
if [ -z "${E2E_DIR:-}" ]; then E2E_DIR=$(mktemp -d /tmp/hueloom-wl.XXXXXX); own_dir=$E2E_DIR; fi
export E2E_DIR

for tool in sway swaymsg grim wtype pipewire dbus-run-session /usr/libexec/xdg-desktop-portal \
            /usr/libexec/xdg-desktop-portal-wlr; do
    command -v "$tool" > /dev/null || { echo "missing $tool: run scripts/setup.sh" >&2; exit 1; }
done

# What the session needs, copied where the test user can read it: the build tree may lie in a
# folder only root can enter.
stage=$E2E_DIR/bin
mkdir -p "$stage"
cp "$2" "$stage/hueloom"
cp "${@:3}" "$stage/"
cp "$here"/*.sh "$here/../lib.sh" "$stage/"
cp "$script" "$stage/test.sh"

session=(env HUELOOM_BIN="$stage/hueloom" E2E_BIN="$stage" E2E_DIR="$E2E_DIR"
         E2E_LIB="$stage/lib.sh" SWAY_SCALE="${SWAY_SCALE:-1}"
         dbus-run-session -- bash "$stage/sway_session.sh" "$stage/test.sh")
if [ "$(id -u)" -eq 0 ]; then
    user=hueloom-wl
    # Scripts may run side by side: one of them adds the user.
    (
        flock 9
        id "$user" > /dev/null 2>&1 || useradd --create-home --shell /bin/bash "$user"
    ) 9< "${BASH_SOURCE[0]}"
    chown -R "$user:" "$E2E_DIR"
    home=$(getent passwd "$user" | cut -d: -f6)
    # What a script needs of another user (a file only root can make for it) is made by the
    # script's SCRIPT.as_root, as root, in the session's /tmp, before the session starts.
    before=(true)
    [ -f "${script%.sh}.as_root" ] && before=(bash "${script%.sh}.as_root")
    session=(bash "$here/private_tmp.sh" "$E2E_DIR"
             bash -c '"${@:2:$1}" && exec "${@:$(($1 + 2))}"' as-root "${#before[@]}" "${before[@]}"
             runuser -u "$user" -- env -i PATH="$PATH" HOME="$home" USER="$user" LANG=C.UTF-8 "${session[@]}")
else
    session=(env -u DISPLAY -u WAYLAND_DISPLAY "${session[@]}")
fi
# A passing run leaves nothing of its own behind; a failing one keeps its screenshots and logs to
# look at.
status=0
"${session[@]}" || status=$?
if [ "$status" -eq 0 ]; then
    [ -n "$own_dir" ] && rm -rf "$own_dir"
else
    echo "screenshots and logs kept in $E2E_DIR" >&2
fi
exit "$status"
