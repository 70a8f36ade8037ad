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
for f in ./usr/bin/hueloom ./usr/lib/hueloom/hueloom-print.so ./usr/share/hueloom/Hueloom.hlp ./usr/share/applications/io.hueloom.Hueloom.desktop \
         ./usr/share/metainfo/io.hueloom.Hueloom.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/hueloom.svg \
         ./usr/share/icons/hicolor/48x48/apps/hueloom.png ./usr/share/man/man1/hueloom.1.gz; do
    grep -q " $f\$" <<< "$contents" || fail "package lacks $f"
done
# The package's desktop entry has the eyedropper action, and lintian finds nothing wrong with the
# manual page (the package as a whole lacks what only a Debian source package gives it).
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/io.hueloom.Hueloom.desktop > "$E2E_DIR/entry.desktop"
desktop-file-validate "$E2E_DIR/entry.desktop" || fail "the package's desktop entry is invalid"
grep -qx 'Exec=/usr/bin/hueloom %f' "$E2E_DIR/entry.desktop" || fail "the package's entry does not name /usr/bin/hueloom"
grep -qx 'Exec=/usr/bin/hueloom --eyedropper' "$E2E_DIR/entry.desktop" || fail "the package's entry has no eyedropper action"
lintian --pedantic --display-info "$deb" > "$E2E_DIR/lintian.log" 2>&1 || true
grep -qE '^(E|W|I|P): hueloom' "$E2E_DIR/lintian.log" || fail "lintian did not look at the package: $(cat "$E2E_DIR/lintian.log")"
if grep -iE 'man(ual)?-?page|hueloom\.1' "$E2E_DIR/lintian.log"; then fail "lintian on the manual page"; fi
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
echo PASS
