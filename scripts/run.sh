#!/usr/bin/env bash
# Sets up, builds and starts Hueloom. Its settings and default palette live beside the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Only what the program needs: no test tools installed, no tests or benchmarks built.
"$root/scripts/setup.sh" run
"$root/scripts/build.sh" -DHUELOOM_TESTS=OFF -DHUELOOM_BENCH=OFF
exec "$root/build/bin/hueloom"
