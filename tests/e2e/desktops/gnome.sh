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
# The desktop's dialogs that are on the screen, titled like $1, one line each: the window's stable
# number, then x y width height (layout coordinates). mutter lists a new window before it placed
# and showed it (at the work area's corner, its actor hidden), and fades it in: such a window is left
# out.
shown_dialogs() {
    shell_eval "global.get_window_actors()
        .filter(a => a.visible && a.opacity == 255 && !a.meta_window.is_hidden() && a.meta_window.get_title().match(/$1/))
        .map(a => a.meta_window)
        .filter(w => w.get_pid() != $APP_PID && w.get_pid() != $GRADIENT_PID)
        .map(w => { const r = w.get_frame_rect();
            return [w.get_stable_sequence()].concat([r.x, r.y, r.width, r.height]
                .map(v => Math.floor(v / $SCALE))).join(' '); }).join('\\n')"
}
# Waits for a dialog of the desktop's titled like $1 (a JavaScript pattern) on the screen, other
# than the window numbered $2 if given, at the same place in two looks in a row; sets DSEQ (its
# number) and DX DY DW (layout coordinates).
wait_dialog() {
    local line last=""
    for _ in $(seq 200); do
        line=$(shown_dialogs "$1" | awk -v old="${2:-}" '$1 != old { print; exit }')
        if [ -n "$line" ] && [ "$line" = "$last" ]; then
            read -r DSEQ DX DY DW _ <<< "$line"
            # Above the full-screen gradient, which, once it has the keyboard, covers the rest.
            shell_eval "global.get_window_actors().map(a => a.meta_window)
                .filter(w => w.get_pid() != $APP_PID && w.get_pid() != $GRADIENT_PID)
                .forEach(w => w.make_above()); 'above'" > /dev/null
            return 0
        fi
        last=$line
        sleep 0.05
    done
    other_windows >&2
    shot "no-dialog"
    fail "no dialog titled '$1' appeared"
}
# Whether the window numbered $1 is still managed (shown or not).
window_exists() {
    [ "$(shell_eval "String(global.get_window_actors().some(a => a.meta_window.get_stable_sequence() == $1))")" = true ]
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
# Waits for a failed pick's two beeps after BEFORE of them, and a while for more; LABEL names it.
two_beeps_after() { # before label
    for _ in $(seq 200); do [ "$(beeps)" -ge $(($1 + 2)) ] && break; sleep 0.05; done
    sleep 0.7
    [ "$(beeps)" -eq $(($1 + 2)) ] || fail "$2: $(($(beeps) - $1)) beeps, want 2"
}
refused_pick() { # label message
    local before
    before=$(beeps)
    ctrl_key t
    two_beeps_after "$before" "$1"
    if [ "$2" -gt 0 ]; then
        for _ in $(seq 100); do [ "$(messages)" -ge "$2" ] && break; sleep 0.05; done
    fi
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
# Take Screenshot withdraws the dialog's window; once the shell handed the portal its picture, the
# portal shows the dialog again, as a new window, on the page with Share. A new window is placed
# afresh, so each click goes where the window is now, and only once the shell shows it: a window
# listed before it is placed sits at the work area's corner, and a click there goes to the gradient.
take_with_desktops_dialog() {
    local first
    wait_dialog '^Screenshot$'
    first=$DSEQ
    press_dialog_button 60 "Take Screenshot"
    wait_dialog '^Screenshot$' "$first"
    # Its page by its pixels, now that it shows: Options… beside Share, not Take Screenshot. At
    # scale 2 the page with the picture's preview may take seconds to come, and the window may be
    # placed again meanwhile: its place is read anew each time.
    for _ in $(seq 100); do
        read -r _ DX DY DW _ <<< "$(shown_dialogs '^Screenshot$' | awk -v seq="$DSEQ" '$1 == seq { print; exit }')"
        dialog_on_share_page && break
        sleep 0.1
    done
    dialog_on_share_page || { shot no-share; fail "the desktop's dialog came back without Share"; }
    press_dialog_button 40 Share
    wait_dialog_gone '^Screenshot$'
}
# Clicks the button OFFSET points left of the shown dialog's right edge, in its header bar, until
# the dialog's window goes: a click that came before the dialog took input leaves it in place.
press_dialog_button() { # offset name
    local attempt seq=$DSEQ
    for attempt in 1 2 3; do
        pointer_at $(((DX + DW - $1) * SCALE)).5 $(((DY + 20) * SCALE)).5
        sleep 0.2
        click
        for _ in $(seq 40); do window_exists "$seq" || return 0; sleep 0.05; done
        echo "$2 left the desktop's dialog in place (attempt $attempt)"
        wait_dialog '^Screenshot$'
    done
    shot "button-missed"
    fail "$2 left the desktop's dialog in place"
}
# The colour of the screen's pixel at X Y (points) as RRGGBB; the whole screen is taken, as the
# shell takes a small area wrong while its own dialog's picture is pending.
screen_pixel() { # x y
    local at=$E2E_DIR/dialog-pixel.png
    gdbus call --session -d org.gnome.Shell.Screenshot -o /org/gnome/Shell/Screenshot \
        -m org.gnome.Shell.Screenshot.Screenshot false false "$at" > /dev/null && pixel_of "$at" $(($1 * SCALE)) $(($2 * SCALE))
    rm -f "$at"
}
is_blue() { [ $((0x${1:4:2})) -gt 180 ] && [ $((0x${1:0:2})) -lt 120 ]; }
# The header bar 150 points from its right shows the blue of Take Screenshot on the first page, and
# Options… (no blue) beside Share on the second, whose blue is 40 points from the right.
dialog_on_share_page() {
    local options share
    options=$(screen_pixel $((DX + DW - 150)) $((DY + 20)))
    share=$(screen_pixel $((DX + DW - 40)) $((DY + 20)))
    [ -n "$options" ] && [ -n "$share" ] && ! is_blue "$options" && is_blue "$share"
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
    two_beeps_after "$before" Deny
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
