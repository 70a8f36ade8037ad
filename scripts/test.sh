#!/usr/bin/env bash
# Sets up, checks the sources' format, builds with warnings as errors and runs every test: unit,
# widget and end-to-end, then the unit and widget tests again in a build with the address and
# undefined-behaviour sanitizers, and last a few seconds of every fuzz target (scripts/fuzz.sh runs
# them longer).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)
"$root/scripts/setup.sh" test

# The sources keep the project's format (.clang-format), so a change cannot drift from it.
sources() {
  if git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    git -C "$root" ls-files -z '*.cpp' '*.h'
  else
    (cd "$root" && find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
  fi
}
(cd "$root" && sources | xargs -0 clang-format --dry-run -Werror)

BUILD_DIR="$root/build" "$root/scripts/build.sh" -DHUELOOM_WERROR=ON -DHUELOOM_TESTS=ON -DHUELOOM_BENCH=ON
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

BUILD_DIR="$root/build-sanitize" "$root/scripts/build.sh" -DHUELOOM_WERROR=ON -DHUELOOM_SANITIZE=ON \
  -DHUELOOM_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-sanitize" --output-on-failure -j "$jobs" -L 'unit|gui'

"$root/scripts/fuzz.sh" --smoke
