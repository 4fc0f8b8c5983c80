#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Blobmere
# need, and generates the locales its translations are tested in, skipping
# what is already present. Needs root (or sudo) only when something is
# missing.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config ccache
    qtbase5-dev libqt5x11extras5-dev qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
    libgl1-mesa-dev libx11-dev libxcb1-dev libxtst-dev libxfixes-dev
    libgl1-mesa-dri xvfb xauth x11-utils xdotool imagemagick
    g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 python3-pefile osslsigncode openssl
    dpkg-dev xz-utils make perl
    file man-db passwd xscreensaver xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    fonts-dejavu-core fonts-wqy-microhei fonts-kacst-one glslang-tools
    qttools5-dev-tools qt6-l10n-tools qttranslations5-l10n qt6-translations-l10n
    build-essential debhelper lintian libgl-dev nsis git
    mate-screensaver dbus-daemon python3-dbusmock desktop-file-utils util-linux
    at-spi2-core python3-pyatspi
    sway grim wtype qt6-wayland qtwayland5 libwayland-dev kwin-wayland weston plasma-wayland-protocols
    mmdebstrap autopkgtest locales
)

# The usual locale of each language Blobmere is translated into, and one of
# a language it is not (Finnish: the fallback to English): wine takes the
# language it reports to Windows programs from the Unix locale, which must
# exist for setlocale() to accept it (tests/win32/winetest.h).
locales=(ar_EG cs_CZ de_DE es_ES fr_FR he_IL it_IT ja_JP ko_KR nl_NL pl_PL pt_BR ru_RU tr_TR uk_UA zh_CN zh_TW
         fi_FI)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# locale -a names them de_DE.utf8. Each missing one is enabled in
# /etc/locale.gen, so that the locales package's own locale-gen (run again
# when it is upgraded, and rebuilding every locale from that file) keeps it,
# and only the missing ones are generated.
present=$(locale -a)
missing=()
for locale in "${locales[@]}"; do
    grep -qxF "$locale.utf8" <<<"$present" || missing+=("$locale")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Generating locales: ${missing[*]}"
for locale in "${missing[@]}"; do
    if grep -qE "^# *$locale\.UTF-8 UTF-8\$" /etc/locale.gen; then
        $sudo sed -i -E "s/^# *($locale\.UTF-8 UTF-8)\$/\1/" /etc/locale.gen
    elif ! grep -qxF "$locale.UTF-8 UTF-8" /etc/locale.gen; then
        echo "$locale.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
    fi
done
$sudo locale-gen --keep-existing
