#!/usr/bin/env bash
# Peak memory and time of Hueloom started beside large files of the shapes that cost most per byte,
# shown and closed (the settings are read again and written at close), under a private X server:
# settings files just under the 64 MiB the reader takes, of alternating lines, of distinct keys in
# [System] and of distinct sections, and a palette of alternating lines at its 16 MiB limit.
# Usage: bench/large_files.sh [BUILD_DIR [OTHER_BUILD_DIR]]; a second build is measured beside.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
builds=("${1:-$root/build}")
[ -n "${2:-}" ] && builds+=("$2")
files=$(mktemp -d)
trap 'rm -rf "$files"' EXIT
python3 - "$files" <<'MAKE'
import sys
folder, size = sys.argv[1], 63 * 1024 * 1024
def fill(head, line):
    out, n = bytearray(head), 0
    while len(out) < size:
        out += line(n)
        n += 1
    return bytes(out)
shapes = {
    'alternating.ini': b'a\nb\n' * (size // 4),
    'keys.ini': fill(b'[System]\n', lambda n: b'k%d=%d\n' % (n, n)),
    'sections.ini': fill(b'', lambda n: b'[%d]\n' % n),
    'alternating.hlm': b'a\nb\n' * (16 * 1024 * 1024 // 4),
}
for name, text in shapes.items():
    open(f'{folder}/{name}', 'wb').write(text)
MAKE

script=$(mktemp)
cat > "$script" <<'INNER'
source "$E2E_LIB"
for shape in alternating.ini keys.ini sections.ini alternating.hlm; do
    dir=$(mktemp -d "$E2E_DIR/run.XXXXXX")
    cp "$HUELOOM_BIN" "$dir/hueloom"
    case $shape in
        *.ini) cp "$FILES/$shape" "$dir/hueloom.ini" ;;
        *.hlm) cp "$FILES/$shape" "$dir/hueloom.hlm" ;;
    esac
    started=$(date +%s%N)
    ( cd "$dir" && exec /usr/bin/time -v -o "$dir/time" ./hueloom > "$dir/log" 2>&1 ) &
    APP_PID=$!
    WID=""
    while [ -z "$WID" ]; do
        kill -0 "$APP_PID" 2>/dev/null || fail "the program ended at start-up"
        WID=$(xdotool search --all --onlyvisible --name '^Hueloom' 2>/dev/null | head -n1 || true)
        sleep 0.02
    done
    shown=$((($(date +%s%N) - started) / 1000000))
    sleep 0.5
    close_app
    wait "$APP_PID" || true
    printf '%-16s %5d ms to the window  %8s in all  %5d MB at most\n' "$shape" "$shown" \
        "$(sed -n 's/.*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' "$dir/time")" \
        $(($(sed -n 's/.*Maximum resident set size (kbytes): //p' "$dir/time") / 1024))
    rm -rf "$dir"
done
INNER
for build in "${builds[@]}"; do
    echo "$build:"
    FILES=$files bash "$root/tests/e2e/with_x.sh" "$script" "$build/bin/hueloom"
done
rm -f "$script"
