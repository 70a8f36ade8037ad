#!/usr/bin/env bash
# Inside a private session bus, as the test user (run.sh): GNOME's shell headless on one virtual
# monitor of 1280 x 1024 points at DESKTOP_SCALE, the pointer and keys through mutter's remote
# desktop interface, screenshots allowed or refused through the portal's permission store; then
# the checks (checks.sh).
set -euo pipefail
source "$E2E_BIN/desktop_lib.sh"
DESKTOP=gnome
export XDG_CURRENT_DESKTOP=GNOME

# A container has no system bus, and mutter takes the seats under /run/systemd (emptied by run.sh)
# for a logind it would then ask: a bus of the session's own stands in, answering nobody.
dbus-daemon --config-file=/usr/share/dbus-1/session.conf --address="unix:path=$XDG_RUNTIME_DIR/system-bus" \
    --nofork > "$E2E_DIR/system-bus.log" 2>&1 &
bg_pids+=($!)
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/system-bus
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/system-bus" ] && break; sleep 0.05; done

# The tests' extension lets them ask the shell about its windows (org.gnome.Shell.Eval).
extension=hueloom-tests@hueloom.io
mkdir -p "$HOME/.local/share/gnome-shell/extensions/$extension"
cp "$E2E_BIN/gnome-extension/"* "$HOME/.local/share/gnome-shell/extensions/$extension/"
gsettings set org.gnome.shell enabled-extensions "['$extension']"
gsettings set org.gnome.desktop.interface enable-animations false

pipewire > "$E2E_DIR/pipewire.log" 2>&1 &
bg_pids+=($!)
gnome-shell --headless --wayland --no-x11 --virtual-monitor "$((1280 * SCALE))x$((1024 * SCALE))" \
    > "$E2E_DIR/gnome-shell.log" 2>&1 &
bg_pids+=($!)
shell_pid=$!

# What the shell's JavaScript evaluates to, as text.
shell_eval() {
    python3 - "$1" <<'PY'
import json, sys, dbus
shell = dbus.Interface(dbus.SessionBus().get_object("org.gnome.Shell", "/org/gnome/Shell"), "org.gnome.Shell")
ok, value = shell.Eval(sys.argv[1])
if not ok:
    sys.exit("the shell said: " + value)
value = json.loads(value) if value else ""
print(value if isinstance(value, str) else json.dumps(value))
PY
}
for _ in $(seq 300); do
    [ "$(shell_eval 'String(global.context.unsafe_mode)' 2> /dev/null)" = true ] && break
    kill -0 "$shell_pid" 2> /dev/null || break
    sleep 0.1
done
[ "$(shell_eval 'String(global.context.unsafe_mode)' 2> /dev/null)" = true ] ||
    { tail -30 "$E2E_DIR/gnome-shell.log" >&2; fail "GNOME's shell did not come up"; }
# The shell starts in its overview, over every window.
shell_eval 'Main.overview.hide(); "hidden"' > /dev/null
for _ in $(seq 100); do [ "$(shell_eval 'String(Main.overview.visible)')" = false ] && break; sleep 0.05; done
socket=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name 'wayland-*' ! -name '*.lock' -print -quit)
export WAYLAND_DISPLAY=${socket##*/}
dbus-update-activation-environment XDG_RUNTIME_DIR WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_SESSION_TYPE \
    DBUS_SYSTEM_BUS_ADDRESS

if [ "$SCALE" != 1 ]; then python3 "$E2E_BIN/mutter_control.py" scale "$SCALE"; fi
for _ in $(seq 100); do
    [ "$(shell_eval 'String(global.display.get_monitor_scale(0))')" = "$SCALE" ] && break
    sleep 0.05
done
[ "$(shell_eval 'String(global.display.get_monitor_scale(0))')" = "$SCALE" ] || fail "mutter kept another scale"
echo "GNOME Shell $(gnome-shell --version | sed 's/[^0-9.]//g'): monitor $(shell_eval \
    'let r = global.display.get_monitor_geometry(0); r.width + "x" + r.height') at scale $SCALE"

start_input python3 "$E2E_BIN/mutter_control.py" input

# --- What checks.sh asks of a desktop -----------------------------------------------------------
# mutter's stage counts device pixels (its layout is the monitors' own pixels): layout coordinates are
# those divided by the scale.
windows() {
    shell_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_pid() == ${1:-$APP_PID})
        .map(w => { const r = w.get_frame_rect();
            return [w.get_title(), [r.x, r.y, r.width, r.height].map(v => Math.floor(v / $SCALE)).join(' '),
                    w.is_fullscreen() ? 1 : 0,
                    w.has_focus() ? 1 : 0].join('\t'); }).join('\n')"
}
# The windows of others than the program and the gradient (the portal's dialogs), as windows() has
# them.
other_windows() {
    shell_eval "global.get_window_actors().map(a => a.meta_window)
        .filter(w => w.get_pid() != $APP_PID && w.get_pid() != $GRADIENT_PID)
        .map(w => { const r = w.get_frame_rect();
            return [w.get_title(), [r.x, r.y, r.width, r.height].map(v => Math.floor(v / $SCALE)).join(' '),
                    w.is_fullscreen() ? 1 : 0, w.has_focus() ? 1 : 0].join('\t'); }).join('\n')"
}
# Waits for a dialog of the desktop's titled like $1; sets DX DY DW DH (layout coordinates).
wait_dialog() {
    local line
    for _ in $(seq 200); do
        line=$(other_windows | awk -F'\t' -v re="$1" '$1 ~ re { print; exit }')
        if [ -n "$line" ]; then
            IFS=$'\t' read -r _ geometry _ _ <<< "$line"
            read -r DX DY DW DH <<< "$geometry"
            if [ "$DW" -gt 0 ]; then
                # Above the full-screen gradient, which, once it has the keyboard, covers the rest.
                shell_eval "global.get_window_actors().map(a => a.meta_window)
                    .filter(w => w.get_pid() != $APP_PID && w.get_pid() != $GRADIENT_PID)
                    .forEach(w => w.make_above()); 'above'" > /dev/null
                return 0
            fi
        fi
        sleep 0.05
    done
    other_windows >&2
    shot "no-dialog"
    fail "no dialog titled '$1' appeared"
}
wait_dialog_gone() {
    for _ in $(seq 200); do [ -z "$(other_windows | awk -F'\t' -v re="$1" '$1 ~ re')" ] && return 0; sleep 0.05; done
    other_windows >&2; shot dialog-stayed; fail "the dialog '$1' stayed"
}
click_at() { pointer_at $(($1 * SCALE)).5 $(($2 * SCALE)).5; click; } # layout coordinates
pointer_at() { send_input move "$1" "$2"; } # device pixels
pointer_position() { shell_eval "global.get_pointer().slice(0, 2).join(' ')"; }
click() { send_input button 1; send_input button 0; }
key_down() { send_input key "$(key_code "$1")" 1; }
key_up() { send_input key "$(key_code "$1")" 0; }
# mutter adds the session's virtual keyboard as its first key arrives and drops the keys that come
# before it is in place: one key of no meaning, and a moment for it.
key Control
sleep 0.5
shot() {
    shell_eval "global.context.unsafe_mode && 'asked'" > /dev/null
    gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
        -m org.gnome.Shell.Screenshot.Screenshot false false "$E2E_DIR/$1.png" > /dev/null
    echo "screenshot: $E2E_DIR/$1.png"
}
# The portal's record of whether programs outside a sandbox may take screenshots: yes, no, or
# nothing (the desktop asks the user).
screenshot_permission() {
    local store=(gdbus call --session -d org.freedesktop.impl.portal.PermissionStore
                 -o /org/freedesktop/impl/portal/PermissionStore)
    if [ "$1" = ask ]; then
        "${store[@]}" -m org.freedesktop.impl.portal.PermissionStore.DeletePermission screenshot screenshot '' \
            > /dev/null 2>&1 || true
    else
        "${store[@]}" -m org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' \
            "['$1']" > /dev/null
    fi
}

# The message a refusal brings, the program's window titled just "Hueloom": how many are shown.
messages() { windows | awk -F'\t' '$1 == "Hueloom" && $3 == 0' | grep -c . || true; }
# Ctrl+T while the desktop refuses: two beeps; then MESSAGE (1: the program says why, 0: nothing).
refused_pick() { # label message
    local before
    before=$(beeps)
    ctrl_key t
    for _ in $(seq 100); do [ "$(beeps)" -ge $((before + 2)) ] && break; sleep 0.05; done
    sleep 0.7
    [ "$(beeps)" -eq $((before + 2)) ] || fail "$1: $(($(beeps) - before)) beeps, want 2"
    [ -z "$(fullscreen_window)" ] || fail "$1: a capture window appeared"
    [ "$(messages)" -eq "$2" ] || { shot "refused-$2"; fail "$1: $(messages) messages, want $2"; }
    echo "$1: two beeps, $2 message(s)"
}
# A pick in a capture of the desktop's dialog's picture, at a pixel of the gradient.
pick_in_capture() { # label
    local x=$((PICK_X + 5)) y=$((PICK_Y + 30))
    wait_capture
    glide_to $((x - 40)) $((y - 40)) $((x - 3)) $((y - 3))
    aim "$x" "$y"
    sleep 0.1
    click
    wait_capture_gone
    wait_main_window_focused || fail "$1: the keyboard stayed elsewhere"
    saved_pick
    [ "$PICKED" = "$(gradient_value "$x" "$y")" ] || fail "$1: picked $PICKED, want $(gradient_value "$x" "$y")"
    echo "$1: picked the pixel exactly"
}
# The desktop's screenshot dialog: Take Screenshot, then Share, each at the right of its header bar.
# The dialog hides while it takes the picture, after a delay of its own, then shows it for Share;
# the window stays mapped all along, so whether it shows is told by its pixels: the light grey of
# its body near the bottom edge, which the gradient there never is.
dialog_shown() { dialog_pixel_is $((DX + DW / 2)) $((DY + DH - 8)) light; }
# Whether the screen's pixel at X Y (points) is light grey or the blue of a suggested button; the
# whole screen is taken, as the shell takes a small area wrong while its own dialog's picture is
# pending.
dialog_pixel_is() { # x y light|blue
    local at=$E2E_DIR/dialog-pixel.png rgb r g b
    gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
        -m org.gnome.Shell.Screenshot.Screenshot false false "$at" > /dev/null
    rgb=$(pixel_of "$at" $(($1 * SCALE)) $(($2 * SCALE)))
    rm -f "$at"
    r=$((0x${rgb:0:2})) g=$((0x${rgb:2:2})) b=$((0x${rgb:4:2}))
    case $3 in
    light) [ "$r" -gt 230 ] && [ "$g" -gt 230 ] && [ "$b" -gt 230 ] ;;
    blue) [ "$b" -gt 180 ] && [ "$r" -lt 120 ] ;;
    esac
}
# The header bar's pixel 150 points from its right: the blue of Take Screenshot on the first page,
# the grey of Options… beside Share on the second.
dialog_on_first_page() { dialog_pixel_is $((DX + DW - 150)) $((DY + 20)) blue; }
take_with_desktops_dialog() {
    wait_dialog '^Screenshot$'
    for _ in $(seq 100); do dialog_shown && break; sleep 0.05; done
    # A picture the dialog failed to take brings it back to its first page: it is taken again.
    local attempt
    for attempt in 1 2 3; do
        click_at $((DX + DW - 60)) $((DY + 20))
        sleep 3
        for _ in $(seq 30); do
            dialog_shown && break
            shell_eval "global.get_window_actors().map(a => a.meta_window).filter(w => w.get_title() == 'Screenshot')
                .forEach(w => w.activate(global.get_current_time())); 'raised'" > /dev/null
            sleep 0.5
        done
        dialog_shown || { shot no-share; fail "the desktop's dialog did not come back"; }
        dialog_on_first_page || break
        echo "the desktop's dialog came back without a picture (attempt $attempt)"
    done
    ! dialog_on_first_page || { shot no-share; fail "the desktop's dialog took no picture"; }
    sleep 0.3
    click_at $((DX + DW - 40)) $((DY + 20))
    wait_dialog_gone '^Screenshot$'
}
# The shell's own question (Allow Applications to Take Screenshots?), a modal dialog of the shell.
wait_shell_question() {
    for _ in $(seq 200); do [ "$(shell_eval 'String(Main.modalCount > 0)')" = true ] && break; sleep 0.05; done
    [ "$(shell_eval 'String(Main.modalCount > 0)')" = true ] || { shot no-question; fail "the desktop asked nothing"; }
    sleep 0.3
    echo "the desktop asks whether to allow screenshots"
}
permission() {
    gdbus call --session -d org.freedesktop.impl.portal.PermissionStore -o /org/freedesktop/impl/portal/PermissionStore \
        -m org.freedesktop.impl.portal.PermissionStore.Lookup screenshot screenshot 2> /dev/null |
        grep -o "'': \\['[a-z]*'\\]" | grep -o "[a-z][a-z]*" || echo none
}

# A refusal recorded in the portal's permissions: the first of the run says why and offers the
# desktop's own dialog (Yes, the default button), with which the pick goes on; later ones beep only.
# Then the first ask of the desktop's (no record): Deny, focused, refuses and is recorded; Allow
# lets the pick go on.
desktop_checks() {
    local mark=$E2E_DIR/before-refusals
    touch "$mark"
    screenshot_permission no
    refused_pick "refused" 1
    key Return
    take_with_desktops_dialog
    pick_in_capture "after Yes, the desktop's dialog"
    refused_pick "refused again" 0

    screenshot_permission ask
    ctrl_key t
    wait_shell_question
    local before
    before=$(beeps)
    key Return
    for _ in $(seq 100); do [ "$(beeps)" -ge $((before + 2)) ] && break; sleep 0.05; done
    sleep 0.7
    [ "$(beeps)" -eq $((before + 2)) ] || fail "Deny: $(($(beeps) - before)) beeps, want 2"
    [ "$(messages)" -eq 0 ] || fail "Deny: a second message in the run"
    [ "$(permission)" = no ] || fail "Deny: the permission store holds $(permission)"
    echo "Deny at the desktop's question: two beeps, no second message, recorded no"

    screenshot_permission ask
    ctrl_key t
    wait_shell_question
    key Tab # to Allow
    key Return
    pick_in_capture "Allow at the desktop's question"
    [ "$(permission)" = yes ] || fail "Allow: the permission store holds $(permission)"

    local new
    new=$(find "$HOME" /tmp \( -path "$E2E_DIR" -o -path "$XDG_RUNTIME_DIR" \) -prune -o -type f \
          -newer "$mark" -print 2> /dev/null | grep -v "^$HOME/.local/share/flatpak/db/" || true)
    [ -z "$new" ] || fail "files left by the desktop's dialog: $new"
}

screenshot_permission yes
source "$E2E_BIN/checks.sh"
