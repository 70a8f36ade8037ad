#!/usr/bin/env bash
# Writes cmake/startup-functions.ld: the program's functions that run from its start to one second
# after its window maps, which the link puts side by side at the head of the code. Start-up then
# touches a few neighbouring pages of the program instead of pages all over it, and the resident
# memory after start-up is smaller by about a quarter of a megabyte. Run it after changes to what
# the start does; a function the list misses, or one renamed since, only lands in the rest of the
# code. Needs valgrind (callgrind), Xvfb and xdotool. Usage: bench/startup_order.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=$root/cmake/startup-functions.ld
work=$(mktemp -d /tmp/hueloom-startup-order.XXXXXX)
display_file=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3> "$display_file" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
app_pid=
trap '[ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null; kill "$xvfb_pid" 2>/dev/null || true; [ -n "${KEEP_PROFILE:-}" ] && cp "$work/profile.1" "$KEEP_PROFILE"; rm -rf "$work"' EXIT
for _ in $(seq 200); do grep -q '^[0-9][0-9]*$' "$display_file" 2>/dev/null && break; sleep 0.05; done
export DISPLAY=:$(cat "$display_file") QT_QPA_PLATFORM=xcb

# A first start, as bench/figures.sh measures it: no settings file and no palette beside the copy.
mkdir "$work/run" && cp "$build/bin/hueloom" "$work/run/hueloom"
(cd "$work/run" && exec valgrind --tool=callgrind --demangle=no --callgrind-out-file="$work/profile" \
    ./hueloom > "$work/valgrind.log" 2>&1) &
app_pid=$!
for _ in $(seq 600); do xdotool search --onlyvisible --pid "$app_pid" > /dev/null 2>&1 && break; sleep 0.1; done
xdotool search --onlyvisible --pid "$app_pid" > /dev/null 2>&1 || { cat "$work/valgrind.log"; exit 1; }
# Under valgrind the first paint and the rest of the start come well after the map: the start is over
# once the program stops using the processor.
cpu() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
for _ in $(seq 120); do
    before=$(cpu); sleep 1
    [ $(($(cpu) - before)) -lt 5 ] && break
done
callgrind_control --dump "$app_pid" > /dev/null 2>&1
for _ in $(seq 100); do [ -s "$work/profile.1" ] && break; sleep 0.1; done
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=

# Valgrind names no object for the code already at the head (a section apart from .text): "???".
functions=$(callgrind_annotate --threshold=100 --show-percs=no "$work/profile.1" |
    grep -E "\[($work/run/hueloom|\?\?\?)\]$" | sed -E 's/ \[[^]]*\]$//; s/^.*://' |
    grep -E '^_Z|^main$')
# A function's code lies in the section of one of the names at its address: a complete-object
# constructor shares the base-object one's (C1, C2), and identical functions are folded into one.
functions=$(nm --defined-only "$build/bin/hueloom" | awk -v wanted="$functions" '
    BEGIN { n = split(wanted, list, "\n"); for (i = 1; i <= n; i++) want[list[i]] = 1 }
    $2 ~ /^[tTwW]$/ { names[$1] = names[$1] " " $3; if ($3 in want) hit[$1] = 1 }
    END { for (a in hit) { m = split(names[a], all, " "); for (i = 1; i <= m; i++) print all[i] } }' |
    sort -u)
[ -n "$functions" ] || { echo "startup_order: no functions of the program in the profile" >&2; exit 1; }
{
    echo "/* Written by bench/startup_order.sh: the functions that run at start-up, first in the code. */"
    echo "SECTIONS {"
    echo "  .text.hueloom_startup : {"
    # The program's entry and its static initialisers run at every start too.
    echo "    *crt1.o(.text .text.*)"
    echo "    *crtbegin*.o(.text .text.*)"
    echo "    *(.text.startup .text.startup.*)"
    sed 's/^.*$/    *(.text.&)/' <<< "$functions"
    echo "  }"
    echo "} INSERT BEFORE .text;"
} > "$out"
echo "$(wc -l <<< "$functions") functions in $out"
