#!/usr/bin/env bash
# The Debian package built by CPack from the install rules: its dependencies and its contents, no
# error or warning from lintian, the programs hardened and stripped, and the metainfo that
# appstreamcli finds valid.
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

# Debian's own checks: no error and no warning (informational and pedantic tags are shown), and not
# even those on the manual page. Later lintian versions refuse root without --allow-root; this one
# only warns.
lintian_root=()
if [ "$(id -u)" -eq 0 ] && lintian --help 2>&1 | grep -q -- --allow-root; then lintian_root=(--allow-root); fi
status=0
lintian "${lintian_root[@]}" --fail-on error,warning --display-info --pedantic "$deb" > "$E2E_DIR/lintian.log" 2>&1 ||
    status=$?
sed 's/^/lintian: /' "$E2E_DIR/lintian.log"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (status $status)"
if grep -iE 'man(ual)?-?page|hueloom\.1' "$E2E_DIR/lintian.log"; then fail "lintian on the manual page"; fi

tree=$E2E_DIR/tree
mkdir -p "$tree"
dpkg-deb -x "$deb" "$tree"
doc=$tree/usr/share/doc/hueloom
# The copyright file in the machine-readable format, every paragraph's licence given in full.
head -n1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the machine-readable format"
grep -q '^Files: \*$' "$doc/copyright" || fail "the copyright file covers no files"
# The change log and the metainfo name the version the package has.
version=$(dpkg-deb -f "$deb" Version)
[ "$(gzip -dc "$doc/changelog.Debian.gz" | head -n1)" = "hueloom ($version) unstable; urgency=medium" ] ||
    fail "the change log starts '$(gzip -dc "$doc/changelog.Debian.gz" | head -n1)', the package is $version"
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$tree/usr/share/metainfo/io.hueloom.Hueloom.metainfo.xml" | head -n1)
[ "$release" = "${version%-*}" ] || fail "the metainfo's latest release is '$release', the package is $version"
appstreamcli validate --no-net "$tree/usr/share/metainfo/io.hueloom.Hueloom.metainfo.xml" ||
    fail "appstreamcli finds the metainfo invalid"

# Hardened (Debian 12's build flags have no control-flow protection to look for) and stripped.
programs=("$tree/usr/bin/hueloom" "$tree/usr/lib/hueloom/hueloom-print.so")
hardening-check --nocfprotection "${programs[@]}" || fail "a program of the package is not hardened"
for f in "${programs[@]}"; do
    file -b "$f" | grep -q ', stripped' || fail "$f is not stripped"
done
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"
echo PASS
