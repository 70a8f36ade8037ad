#!/usr/bin/env bash
# Sets up, builds and starts Hueloom. Its settings and default palette live beside the program.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "$root/build/bin/hueloom"
