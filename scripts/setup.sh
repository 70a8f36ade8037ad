#!/usr/bin/env bash
# Installs what Hueloom needs on Debian 12: to build and run it (setup.sh run), or also to test it
# (setup.sh, setup.sh test); setup.sh desktops adds GNOME and KDE Plasma for the scripts on real
# desktops (tests/e2e/desktops/run.sh). With --check, it lists what is missing instead and fails if
# anything is.
set -euo pipefail

# What building and running the program needs (file: CPack's Debian generator runs it to find the
# package's programs).
run_packages=(
  build-essential cmake ninja-build pkg-config libcanberra-dev file
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-qpa-plugins qt6-wayland libgl-dev libxcb1-dev
  libwayland-dev libwayland-bin wayland-protocols qt6-base-private-dev
  fonts-noto-cjk fonts-dejavu-core qt6-translations-l10n
)
# What the tests, benchmarks and fuzz targets need besides.
test_packages=(
  libgtest-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  xvfb openbox xdotool imagemagick x11-utils xclip python3
  desktop-file-utils appstream shared-mime-info xdg-utils libfile-mimeinfo-perl man-db lintian devscripts
  qt6ct
  sway xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire
  wtype grim wayvnc dbus-daemon dbus-bin
  at-spi2-core python3-pyatspi
  xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
  valgrind
  chromium-headless-shell
)
# The desktops themselves, headless: GNOME's shell with its portal, and KWin with KDE's portal (which
# needs the Qt 5 Wayland plugin and these QML modules to answer), the fake-input protocol and
# Wayland's headers for the test's input client, D-Bus from Python for mutter's input.
desktop_packages=(
  gnome-shell mutter xdg-desktop-portal-gnome
  kwin-wayland xdg-desktop-portal-kde plasma-workspace qtwayland5 qml-module-org-kde-kirigami2
  qml-module-qtquick-controls2 qml-module-qtquick-layouts qml-module-qtquick2
  plasma-wayland-protocols libwayland-dev python3-dbus python3-gi
)
case "${1:-test}" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  desktops) packages=("${desktop_packages[@]}") ;;
  *) echo "usage: setup.sh [run|test|desktops] [--check]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "${2:-}" = --check ]; then
  echo "missing packages: ${missing[*]} (scripts/setup.sh ${1:-test})" >&2
  exit 1
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
