#!/usr/bin/env bash
# The figures a user feels, each beside its floor, from one run under one private X server without a
# window manager: start-up to the first mapped window and resident memory one second later (Hueloom
# against an empty main window with one menu in the same Japanese font, runs interleaved, medians),
# one pointer move over the magnifier and the command to every screen frozen on screen (the
# eyedropper benchmark's pairs). With a second build (an earlier version), its program runs in the
# same interleaving and its figures stand beside. Usage: bench/figures.sh [BUILD_DIR] [RUNS] [BEFORE_BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${2:-8}
before=${3:+$(cd "$3" && pwd)}
work=$(mktemp -d /tmp/hueloom-figures.XXXXXX)
display_file=$work/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3> "$display_file" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do grep -q '^[0-9][0-9]*$' "$display_file" 2>/dev/null && break; sleep 0.05; done
export DISPLAY=:$(cat "$display_file") QT_QPA_PLATFORM=xcb

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: > "$work/app" ; : > "$work/ref" ; : > "$work/before"
# A first start each time: the program's own folder holds no settings file and no palette yet.
first_start() { # BUILD RUN_FOLDER
    mkdir "$2" && cp "$1/bin/hueloom" "$2/hueloom"
    (cd "$2" && "$build/bench/first_map" ./hueloom)
}
for i in $(seq "$runs"); do
    first_start "$build" "$work/run$i" >> "$work/app"
    [ -n "$before" ] && first_start "$before" "$work/before$i" >> "$work/before"
    "$build/bench/first_map" "$build/bench/reference_empty_window" >> "$work/ref"
done
app_ms=$(cut -d' ' -f1 "$work/app" | median); ref_ms=$(cut -d' ' -f1 "$work/ref" | median)
app_kb=$(cut -d' ' -f2 "$work/app" | median); ref_kb=$(cut -d' ' -f2 "$work/ref" | median)

pairs() { "$1/bench/bench_eyedropper" 2>/dev/null | sed "s/\x1b\[[0-9;]*m//g" | grep -E 'ratio [0-9.]+$' || true; }
eyedropper=$(pairs "$build")
if [ -n "$before" ]; then
    before_ms=$(cut -d' ' -f1 "$work/before" | median); before_kb=$(cut -d' ' -f2 "$work/before" | median)
    before_eyedropper=$(pairs "$before")
    echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $runs interleaved runs, medians"
    printf '| figure | Hueloom | before | floor | ratio (before) |\n| --- | --- | --- | --- | --- |\n'
    awk -v a="$app_ms" -v b="$before_ms" -v r="$ref_ms" 'BEGIN { printf "| start-up to the first mapped window | %.1f ms | %.1f ms | %.1f ms | %.2fx (%.2fx) |\n", a, b, r, a / r, b / r }'
    awk -v a="$app_kb" -v b="$before_kb" -v r="$ref_kb" 'BEGIN { printf "| resident memory after start-up | %.1f MB | %.1f MB | %.1f MB | +%.1f MB (+%.1f MB) |\n", a / 1024, b / 1024, r / 1024, (a - r) / 1024, (b - r) / 1024 }'
    # The eyedropper's pairs, each against its own run's baseline.
    paste -d'\n' <(printf '%s\n' "$eyedropper") <(printf '%s\n' "$before_eyedropper") |
        sed -E 's/^(.*): ([0-9.]+ ms), baseline ([0-9.]+ ms), ratio ([0-9.]+)$/\1|\2|\3|\4/' |
        awk -F'|' 'NR % 2 { n = $1; a = $2; r = $3; x = $4; next } { printf "| %s | %s | %s | %s | %sx (%sx) |\n", n, a, $2, r, x, $4 }'
    exit 0
fi
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg); $runs interleaved runs, medians"
printf '| figure | Hueloom | floor | ratio |\n| --- | --- | --- | --- |\n'
awk -v a="$app_ms" -v r="$ref_ms" 'BEGIN { printf "| start-up to the first mapped window | %.1f ms | %.1f ms | %.2fx |\n", a, r, a / r }'
awk -v a="$app_kb" -v r="$ref_kb" 'BEGIN { printf "| resident memory after start-up | %.1f MB | %.1f MB | +%.1f MB |\n", a / 1024, r / 1024, (a - r) / 1024 }'
[ -n "$eyedropper" ] && sed -E 's/^(.*): ([0-9.]+ ms), baseline ([0-9.]+ ms), ratio ([0-9.]+)$/| \1 | \2 | \3 | \4x |/' <<< "$eyedropper"
exit 0
