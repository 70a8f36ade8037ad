#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build-fuzz/ (or $BUILD_DIR) and runs each
# for a while: `scripts/fuzz.sh [SECONDS] [TARGET...]` (300 seconds each by default; the targets
# are the fuzz_<name>.cpp files, all of them unless named). `--smoke` runs each for a few seconds
# on its seeds alone, as the test command does. Inputs the fuzzer finds are kept in
# build-fuzz/corpus/<name>/; a crash or a failed check stops with its input in
# build-fuzz/findings/<name>/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=300
smoke=0
if [ "${1:-}" = "--smoke" ]; then smoke=1; seconds=${FUZZ_SMOKE_SECONDS:-4}; shift
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then seconds=$1; shift
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in "$root"/fuzz/fuzz_*.cpp; do
    name=$(basename "$src" .cpp); targets+=("${name#fuzz_}")
  done
fi

mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHUELOOM_FUZZ=ON -DHUELOOM_TESTS=OFF -DHUELOOM_BENCH=OFF > "$build/configure.log" 2>&1 \
  || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target fuzz_targets

status=0
for name in "${targets[@]}"; do
  exe="$build/fuzz/fuzz_$name"
  seeds="$root/fuzz/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$findings"
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$findings/")
  [ -f "$root/fuzz/$name.dict" ] && args+=(-dict="$root/fuzz/$name.dict")
  if [ $smoke -eq 1 ]; then
    # A corpus of its own for this run only: the smoke run leaves nothing behind.
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
  else
    corpus="$build/corpus/$name"
    mkdir -p "$corpus"
  fi
  log="$build/fuzz_$name.log"
  echo "fuzz_$name: $seconds s"
  if ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      "$exe" "${args[@]}" "$corpus" "$seeds" > "$log" 2>&1; then
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "$log" | sed "s/^/  /"
  else
    status=1
    echo "fuzz_$name FAILED; its log: $log"
    tail -n 40 "$log"
  fi
  if [ $smoke -eq 1 ]; then rm -rf "$corpus"; trap - EXIT; fi
done
exit $status
