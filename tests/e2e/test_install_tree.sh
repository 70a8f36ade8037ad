#!/usr/bin/env bash
# `cmake --install` into a temporary prefix lays out a desktop program, its desktop entry and
# metainfo validate, and the desktop then knows .hlm files as Hueloom palettes.
source "$E2E_LIB"
build=$(dirname "$(dirname "$HUELOOM_BIN")")
prefix=$E2E_DIR/prefix
cmake --install "$build" --prefix "$prefix" > "$E2E_DIR/install.log" || { cat "$E2E_DIR/install.log"; fail "install failed"; }

for f in bin/hueloom lib/hueloom/hueloom-print.so share/hueloom/Hueloom.hlp share/applications/io.hueloom.Hueloom.desktop \
         share/metainfo/io.hueloom.Hueloom.metainfo.xml share/icons/hicolor/scalable/apps/hueloom.svg \
         share/icons/hicolor/16x16/apps/hueloom.png share/icons/hicolor/32x32/apps/hueloom.png \
         share/icons/hicolor/48x48/apps/hueloom.png share/icons/hicolor/256x256/apps/hueloom.png \
         share/mime/packages/io.hueloom.Hueloom.xml share/man/man1/hueloom.1.gz; do
    [ -s "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/hueloom" ] || fail "program not executable"
desktop-file-validate "$prefix/share/applications/io.hueloom.Hueloom.desktop" || fail "desktop entry invalid"
grep -q '^Name\[ja\]=' "$prefix/share/applications/io.hueloom.Hueloom.desktop" || fail "no Japanese name"
grep -q '^Categories=Graphics;' "$prefix/share/applications/io.hueloom.Hueloom.desktop" || fail "not in Graphics"
entry=$prefix/share/applications/io.hueloom.Hueloom.desktop
# Each Exec names the installed program by its full path: KWin grants its screenshots by that path.
grep -qx "Exec=$prefix/bin/hueloom %f" "$entry" || fail "Exec does not start the installed program with a file: $(grep ^Exec= "$entry")"
grep -qx 'MimeType=application/x-hueloom-palette;' "$entry" || fail "no MimeType in the entry"
grep -qx 'StartupWMClass=hueloom' "$entry" || fail "no StartupWMClass in the entry"
# The desktop action: the eyedropper from a launcher's or task manager's menu for the entry.
grep -qx 'Actions=Pick;' "$entry" || fail "no Actions=Pick; in the entry"
action=$(sed -n '/^\[Desktop Action Pick\]$/,/^\[/p' "$entry")
grep -qx 'Name=スポイト' <<< "$action" || fail "the Pick action is not named スポイト: $action"
grep -qx "Exec=$prefix/bin/hueloom --eyedropper" <<< "$action" || fail "the Pick action does not start the eyedropper: $action"
# The manual page renders without a warning, and names every option the program's --help lists.
page=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/hueloom.1.gz" 2> "$E2E_DIR/man.err") ||
    fail "man -l failed: $(cat "$E2E_DIR/man.err")"
[ ! -s "$E2E_DIR/man.err" ] || fail "man -l warns: $(cat "$E2E_DIR/man.err")"
printf '%s\n' "$page" > "$E2E_DIR/hueloom.1.txt"
help=$(env -u DISPLAY "$prefix/bin/hueloom" --help) || fail "--help failed"
for option in $(grep -o -- '--[a-z]*' <<< "$help" | sort -u); do
    grep -q -- "$option" <<< "$page" || fail "the manual page does not mention $option"
done
for section in SYNOPSIS OPTIONS FORMATS 'EXIT STATUS' FILES; do
    grep -q "^$section" <<< "$page" || fail "the manual page has no $section"
done
[ "$(env -u DISPLAY "$prefix/bin/hueloom" --version)" = "hueloom 1.0.0" ] || fail "--version: $("$prefix/bin/hueloom" --version)"
appstreamcli validate --no-net "$prefix/share/metainfo/io.hueloom.Hueloom.metainfo.xml" || fail "metainfo invalid"

# The type as a desktop sees it once the prefix is among its data folders.
update-mime-database "$prefix/share/mime" || fail "update-mime-database failed"
update-desktop-database "$prefix/share/applications" || fail "update-desktop-database failed"
export XDG_DATA_DIRS=$prefix/share:/usr/share XDG_DATA_HOME=$E2E_DIR/data XDG_CONFIG_HOME=$E2E_DIR/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"
printf '[SelectColor]\nSC_001=255\n' > "$E2E_DIR/sample.hlm"
printf '[SelectColor]\nSC_001=255\n' > "$E2E_DIR/SHOUTED.HLM"
for f in sample.hlm SHOUTED.HLM; do
    type=$(xdg-mime query filetype "$E2E_DIR/$f")
    [ "$type" = application/x-hueloom-palette ] || fail "$f is $type"
done
grep -q 'Hueloom パレット' "$prefix/share/mime/application/x-hueloom-palette.xml" || fail "no Japanese comment"
grep -q '>Hueloom palette<' "$prefix/share/mime/application/x-hueloom-palette.xml" || fail "no English comment"
handler=$(xdg-mime query default application/x-hueloom-palette)
[ "$handler" = io.hueloom.Hueloom.desktop ] || fail "palettes open with '$handler'"
file_size=$(stat -c %s "$prefix/share/icons/hicolor/256x256/apps/hueloom.png")
echo "installed tree OK (256 px icon $file_size bytes)"
echo PASS
