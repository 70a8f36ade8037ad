#!/usr/bin/env bash
# Kills saves at random moments and checks what each left: the file wholly old or wholly new, and
# nothing beside it or in the state folder once the next start (save_child recover) has run.
#
#   tests/kill/kill_saves.sh inplace|replace SAVE_CHILD [KILLS] [MIB]
#
# inplace: a palette the user may write in a folder the user may not, which is written in place
# (as root the saves run as nobody); replace: an ordinary folder, where the save replaces the file.
# Prints the counts and fails when any kill left a mixture, or more kills than
# $KILL_SAVES_ALLOW_LEFT (0 unless set) left a file beside it: a replace names its new file the
# moment before the rename, and a kill between the two calls leaves it under that name until the
# next save removes it.
set -euo pipefail
mode=$1 child=$(realpath "$2") kills=${3:-300} mib=${4:-8}
[[ $mode == inplace || $mode == replace ]] || { echo "mode: inplace or replace" >&2; exit 2; }

work=$(mktemp -d /tmp/hueloom-kill.XXXXXX)
[[ -n ${KILL_SAVES_KEEP:-} ]] || trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
folder=$work/palettes state=$work/state
mkdir -p "$folder" "$state"
target=$folder/pal.hlm

# Two palettes of the same shape that differ on every line, so any mixture shows.
make_palette() { # digit
    awk -v d="$1" -v n=$((mib * 1024 * 1024 / 20)) 'BEGIN {
        print "[SelectColor]"; for (i = 1; i <= n; i++) printf "SC_%06d=%s\n", i, sprintf("%09d", d) }' \
        | tr ' ' "$1"
}
make_palette 1 > "$work/old"
make_palette 2 > "$work/new"

as_user=()
if [[ $mode == inplace ]]; then
    if [[ $(id -u) == 0 ]]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
        chown nobody:nogroup "$state" "$work/new"
    fi
fi

put_old() {
    if [[ $mode == inplace ]]; then
        chmod 755 "$folder"
        [[ -e $target ]] || { cp "$work/old" "$target"; [[ -z ${as_user[*]} ]] || chown nobody "$target"; }
        cat "$work/old" > "$target" # the same file, as a write in place finds it
        chmod 555 "$folder"
    else
        cp "$work/old" "$target"
    fi
}

# How long a whole save takes once it is ready, so the kills spread over all of it.
put_old
mkfifo "$work/ready"
start_save() {
    # exec: the process killed is the save itself, not a shell around it that would leave the
    # save running on.
    (exec env XDG_STATE_HOME="$state" HOME="$work" "${as_user[@]}" "$child" save "$target" \
        "$work/new" > "$work/ready" 2> "$work/err") &
    pid=$!
    read -r _ < "$work/ready"
}
start_save
t0=$(date +%s%N)
wait "$pid" || { echo "a save without a kill failed:"; cat "$work/err"; exit 1; }
span_us=$((($(date +%s%N) - t0) / 1000))
cmp -s "$target" "$work/new" || { echo "a save without a kill did not write the file"; exit 1; }

old=0 new=0 mixed=0 left=0 journaled=0 repaired=0
for ((i = 1; i <= kills; i++)); do
    put_old
    start_save
    delay=$((RANDOM * 32768 + RANDOM))
    delay=$((delay % (span_us * 5 / 4 + 1)))
    sleep "$(printf '0.%06d' "$delay")"
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    journals_left=$(ls -A "$state/hueloom" 2> /dev/null | tr '\n' ' ' || true)
    [[ -z $journals_left ]] || journaled=$((journaled + 1))
    cmp -s "$target" "$work/old" || cmp -s "$target" "$work/new" || repaired=$((repaired + 1))
    # The next start.
    env XDG_STATE_HOME="$state" HOME="$work" "${as_user[@]}" "$child" recover > "$work/recovered" || true
    if cmp -s "$target" "$work/old"; then
        old=$((old + 1))
    elif cmp -s "$target" "$work/new"; then
        new=$((new + 1))
    else
        mixed=$((mixed + 1))
        echo "before the start: ${journals_left:-no journal}"
        echo "kill $i after ${delay} us: a mixture ($(stat -c %s "$target") bytes)"
        sed 's/^/  the start said: /' "$work/recovered"
    fi
    extra=$( (ls -A "$folder"; [[ -d $state/hueloom ]] && ls -A "$state/hueloom") | grep -vx pal.hlm || true)
    if [[ -n $extra ]]; then
        left=$((left + 1))
        echo "kill $i after ${delay} us left: $(echo $extra)"
        sed 's/^/  the start said: /' "$work/recovered"
        [[ -z ${KILL_SAVES_KEEP:-} ]] || { echo "kept $work"; exit 1; }
        chmod 755 "$folder"
        rm -f "$folder"/.pal.hlm.hueloom-* "$folder"/pal.recovered-*
        rm -rf "$state/hueloom"
    fi
done
echo "$mode: $kills kills over ${span_us} us saves of $(stat -c %s "$work/new") bytes: old $old, new $new, mixtures $mixed, kills that left files $left (the next start met $journaled journals and $repaired files neither old nor new)"
((mixed == 0 && left <= ${KILL_SAVES_ALLOW_LEFT:-0}))
