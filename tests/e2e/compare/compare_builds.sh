#!/usr/bin/env bash
# Runs the same gestures (gestures.sh) on two builds of the program, each under a private X server
# with openbox, and compares what a user sees and keeps: every step's picture of the main window
# (and of the contrast window) pixel for pixel, the titles of the windows, and every file written,
# byte for byte. Prints one line per difference and exits 1 when there is any.
#
# Usage: compare_builds.sh BEFORE_BINARY AFTER_BINARY [OUT_DIR]
# Run a build against itself first: a difference there is the script's, not the change's.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
before=$(realpath "$1")
after=$(realpath "$2")
out=${3:-$(mktemp -d /tmp/hueloom-compare.XXXXXX)}
mkdir -p "$out"

record() { # binary name
    # Both runs use the one folder, since the settings file names the palette by its path.
    rm -rf "${out:?}/$2" "${out:?}/run" "${out:?}/$2-run"
    mkdir -p "$out/run"
    E2E_DIR=$out/run RECORD_DIR=$out/$2 \
        bash "$here/../with_x.sh" "$here/gestures.sh" "$1" > "$out/$2.log" 2>&1 ||
        { cat "$out/$2.log" >&2; echo "the gestures failed on $1" >&2; exit 2; }
    mv "$out/run" "$out/$2-run"
}
record "$before" before
record "$after" after

differences=0
differ() { echo "DIFFERS: $*"; differences=$((differences + 1)); }
mapfile -t names < <( (cd "$out/before" && ls; cd "$out/after" && ls) | sort -u)
for name in "${names[@]}"; do
    a=$out/before/$name b=$out/after/$name
    if [ ! -e "$a" ] || [ ! -e "$b" ]; then
        differ "$name exists only $([ -e "$a" ] && echo before || echo after)"
    elif [[ $name == *.png ]]; then
        if [ "$(identify -format '%wx%h' "$a")" != "$(identify -format '%wx%h' "$b")" ]; then
            differ "$name: $(identify -format '%wx%h' "$a") before, $(identify -format '%wx%h' "$b") after"
        else
            pixels=$(compare -metric AE "$a" "$b" "$out/diff-$name" 2>&1 || true)
            [ "$pixels" = 0 ] && rm -f "$out/diff-$name" ||
                differ "$name: $pixels pixels (see $out/diff-$name)"
        fi
    elif ! cmp -s "$a" "$b"; then
        differ "$name: $(diff "$a" "$b" | head -n 6 | tr '\n' ' ')"
    fi
done
echo "${#names[@]} records compared, $differences differ; kept in $out"
[ "$differences" -eq 0 ]
