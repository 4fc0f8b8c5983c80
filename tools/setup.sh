#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Blobmere
# need, skipping those already present. Needs root (or sudo) only when
# something is missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    qtbase5-dev libqt5x11extras5-dev qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
    libgl1-mesa-dev libx11-dev libxcb1-dev libxtst-dev libxfixes-dev
    libgl1-mesa-dri xvfb xauth x11-utils xdotool imagemagick
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 python3-pefile
    dpkg-dev xz-utils make perl
    file man-db passwd xscreensaver xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    fonts-dejavu-core fonts-wqy-microhei fonts-kacst-one glslang-tools
    qttools5-dev-tools qt6-l10n-tools qttranslations5-l10n qt6-translations-l10n
    build-essential debhelper lintian libgl-dev nsis git
    mate-screensaver dbus-daemon python3-dbusmock desktop-file-utils util-linux
    sway grim wtype qt6-wayland qtwayland5 libwayland-dev
    mmdebstrap autopkgtest
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
