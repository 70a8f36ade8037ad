#!/usr/bin/env bash
# Resident memory of Hueloom after start-up against an empty Qt main window with the same UI font,
# both under the same private X server. Usage: bench/startup_memory.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
script=$(mktemp)
cat > "$script" <<'INNER'
source "$E2E_LIB"
rss() { sed -n 's/^VmRSS:[[:space:]]*//p' "/proc/$1/status"; }
"$REFERENCE" > /dev/null 2>&1 &
ref=$!
for _ in $(seq 200); do xdotool search --onlyvisible --pid "$ref" > /dev/null 2>&1 && break; sleep 0.05; done
sleep 1
echo "empty main window: $(rss "$ref")"
kill "$ref"
start_app
sleep 0.5
echo "hueloom:           $(rss "$APP_PID")"
INNER
REFERENCE=$build/bench/reference_empty_window bash "$root/tests/e2e/with_x.sh" "$script" "$build/bin/hueloom"
rm -f "$script"
