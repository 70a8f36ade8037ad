#!/usr/bin/env bash
# `cmake --install` into a temporary prefix lays out a desktop program, and its desktop entry and
# metainfo validate.
source "$E2E_LIB"
build=$(dirname "$(dirname "$HUELOOM_BIN")")
prefix=$E2E_DIR/prefix
cmake --install "$build" --prefix "$prefix" > "$E2E_DIR/install.log" || { cat "$E2E_DIR/install.log"; fail "install failed"; }

for f in bin/hueloom share/hueloom/Hueloom.hlp share/applications/io.hueloom.Hueloom.desktop \
         share/metainfo/io.hueloom.Hueloom.metainfo.xml share/icons/hicolor/scalable/apps/hueloom.svg \
         share/icons/hicolor/16x16/apps/hueloom.png share/icons/hicolor/32x32/apps/hueloom.png \
         share/icons/hicolor/48x48/apps/hueloom.png share/icons/hicolor/256x256/apps/hueloom.png; do
    [ -s "$prefix/$f" ] || fail "missing $f"
done
[ -x "$prefix/bin/hueloom" ] || fail "program not executable"
desktop-file-validate "$prefix/share/applications/io.hueloom.Hueloom.desktop" || fail "desktop entry invalid"
grep -q '^Name\[ja\]=' "$prefix/share/applications/io.hueloom.Hueloom.desktop" || fail "no Japanese name"
grep -q '^Categories=Graphics;' "$prefix/share/applications/io.hueloom.Hueloom.desktop" || fail "not in Graphics"
appstreamcli validate --no-net "$prefix/share/metainfo/io.hueloom.Hueloom.metainfo.xml" || fail "metainfo invalid"
file_size=$(stat -c %s "$prefix/share/icons/hicolor/256x256/apps/hueloom.png")
echo "installed tree OK (256 px icon $file_size bytes)"
echo PASS
