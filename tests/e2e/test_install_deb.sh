#!/usr/bin/env bash
# The Debian package built by CPack from the install rules: its dependencies and its contents.
source "$E2E_LIB"
build=$(dirname "$(dirname "$HUELOOM_BIN")")
out=$E2E_DIR/deb
mkdir -p "$out"
( cd "$build" && cpack -G DEB -B "$out" > "$E2E_DIR/cpack.log" 2>&1 ) || { cat "$E2E_DIR/cpack.log"; fail "cpack failed"; }
deb=$(ls "$out"/hueloom_*.deb | head -n1)
[ -f "$deb" ] || fail "no package built"
info=$(dpkg-deb --info "$deb")
for dep in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libqt6printsupport6 qt6-qpa-plugins libcanberra0; do
    grep -q "Depends:.*$dep" <<< "$info" || fail "package does not depend on $dep"
done
contents=$(dpkg-deb --contents "$deb")
for f in ./usr/bin/hueloom ./usr/share/hueloom/Hueloom.hlp ./usr/share/applications/io.hueloom.Hueloom.desktop \
         ./usr/share/metainfo/io.hueloom.Hueloom.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/hueloom.svg \
         ./usr/share/icons/hicolor/48x48/apps/hueloom.png; do
    grep -q " $f\$" <<< "$contents" || fail "package lacks $f"
done
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
echo PASS
