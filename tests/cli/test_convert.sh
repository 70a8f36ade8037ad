#!/usr/bin/env bash
# hueloom --convert with no display at all: the codes of each text in each format, standard input
# with "-", the refused texts' reasons on standard error with status 2, and not one file made
# beside the program or in the user's folders.
set -euo pipefail
hueloom=$1
work=$(mktemp -d /tmp/hueloom-convert.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/home"
cp "$hueloom" "$work/bin/hueloom"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_CONFIG_HOME HOME="$work/home" \
    "$work/bin/hueloom" "$@"
}
fail() { echo "FAIL: $*" >&2; exit 1; }
expect() { # expect WANTED ARGS...: standard output of hueloom ARGS, status 0
  local wanted=$1; shift
  local got
  got=$(run "$@") || fail "status $? for $*"
  [[ $got == "$wanted" ]] || fail "$*: got '$got', wanted '$wanted'"
}

expect '#99DD33' --convert '#9D32'
expect '#5D1D6C
#FF8000
#1B2200' --convert 'rgba(93, 29, 108, 0.68)' 'rgb(100% 50% 0%)' 'hwb(431.7 -4% 86.627%)'
for case in 'html:#FF8000' 'hex:FF8000' 'rgb:rgb(255 128 0)' 'hsl:hsl(30.1 100% 50%)' \
            'oklch:oklch(73.19% 0.1858 52.98)' 'vb:&H80FF&' \
            'p3:color(display-p3 0.93612 0.52902 0.19873)' 'lower:#ff8000'; do
  expect "${case#*:}" --convert 'rgb(255 128 0)' --format "${case%%:*}"
done

# Standard input, one text a line, a line without its newline at the end too.
got=$(printf 'red\ncolor(display-p3 1 0 0)\r\ncolor-mix(in srgb, red, blue)' | run --convert - --format rgb)
[[ $got == $'rgb(255 0 0)\nrgb(255 0 0)\nrgb(128 0 128)' ]] || fail "stdin: $got"

# A refused text: an empty line in its place, the reason on standard error, status 2.
set +e
out=$(run --convert red currentcolor '#12345' blue 2>"$work/err"); status=$?
set -e
[[ $status == 2 ]] || fail "status $status with refused texts"
[[ $out == $'#FF0000\n\n\n#0000FF' ]] || fail "refused lines: $out"
grep -q 'currentcolor: currentcolor は' "$work/err" || fail "no reason for currentcolor: $(cat "$work/err")"
grep -q '#12345: # の後の 16 進数は 3、4、6、8 桁です' "$work/err" || fail "no reason for #12345"
set +e
run --convert 2>/dev/null; status=$?
set -e
[[ $status == 2 ]] || fail "--convert alone: status $status"

# Nothing written: no settings or palette beside the program, nothing in the home folder.
[[ $(ls -A "$work/bin") == hueloom ]] || fail "files beside the program: $(ls -A "$work/bin")"
[[ -z $(ls -A "$work/home") ]] || fail "files in the home folder: $(ls -A "$work/home")"
echo "convert: all cases passed"
