#!/usr/bin/env bash
# Builds a static Qt 5 for Windows (MinGW-w64, desktop OpenGL) from Debian's
# own qtbase source package, once per machine, into a cache outside the
# repository, and prints the folder of the finished Qt on its last line.
#
# The cache folder's name carries the source version and a hash of the
# options, so changing either builds a new Qt beside the old one. Qt is
# installed into a temporary folder that is renamed only when everything
# is in place: a build cut off half-way never passes for a finished one.
#
# Environment: BLOBMERE_CACHE (default ~/.cache/blobmere), JOBS (default nproc).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cache=${BLOBMERE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/blobmere}
jobs=${JOBS:-$(nproc)}
say() { echo "[qt-windows] $*" >&2; }

# The native tools (moc, rcc, uic) are Debian's own and must be of the very
# version that is built, so the source asked for is the installed one.
version=$(dpkg-query -W -f='${Version}' qtbase5-dev 2>/dev/null) \
    || { say "qtbase5-dev is not installed (run tools/setup.sh)"; exit 1; }
upstream=${version%%+*}
case "$upstream" in
    5.15.*) ;;
    *) say "need Qt 5.15 from Debian, found $version"; exit 1 ;;
esac

options=(
    -xplatform win32-g++ -static -release -opengl desktop
    -opensource -confirm-license -nomake examples -nomake tests
    -no-feature-network -no-feature-sql -no-feature-xml
    -no-feature-concurrent -no-dbus -no-icu -no-openssl -no-feature-printer
    -no-feature-tabletevent -no-direct2d -no-freetype -no-fontconfig
    -no-feature-vulkan -no-feature-pdf -no-feature-textodfwriter
    -no-feature-graphicsview -no-feature-mdiarea -no-feature-calendarwidget
    -no-feature-filedialog -no-feature-colordialog -no-feature-fontdialog
    -no-feature-wizard -no-feature-movie -no-libjpeg -no-gif
    -qt-zlib -qt-libpng -qt-pcre -qt-harfbuzz -qt-doubleconversion
)
# The parts of qtbase the saver links, and Qt Test for the tests that run
# the saver's code on Windows, in build order; nothing else is built. Debian's moc, rcc and uic stand in for the host tools.
parts=(3rdparty/pcre2 corelib winmain 3rdparty/harfbuzz-ng 3rdparty/libpng gui
       platformheaders platformsupport widgets plugins testlib)

# The licence files of the third-party code that those parts build into the
# Qt libraries the saver links (QtCore: zlib, PCRE2 with its JIT, double-
# conversion, TinyCBOR, the easing curves, the SHA-2 and SHA-3 code of
# QCryptographicHash; QtGui: libpng, HarfBuzz, md4c, the sRGB colour
# profile), as src/3rdparty's qt_attribution.json files name them; the
# public-domain parts (MD4, MD5, SHA-1) have none. The installer ships them
# from $prefix/notices.
notices=(zlib/LICENSE pcre2/LICENCE pcre2/LICENCE-SLJIT double-conversion/LICENSE
         tinycbor/LICENSE easing/LICENSE rfc6234/LICENSE sha3/BRG_ENDIAN_LICENSE
         sha3/CC0_LICENSE libpng/LICENSE harfbuzz-ng/COPYING md4c/LICENSE.md icc/LICENSE.txt)

compiler=x86_64-w64-mingw32-g++-posix
command -v "$compiler" >/dev/null || { say "$compiler is missing (run tools/setup.sh)"; exit 1; }
key=$(printf '%s\n' "$version" "${options[*]}" "${parts[*]}" "$($compiler -dumpversion)" \
      | sha1sum | cut -c1-10)
prefix="$cache/qt-windows-$upstream-$key"

if [ -f "$prefix/.complete" ] && [ -d "$prefix/notices" ]; then
    say "found $prefix"
    echo "$prefix"
    exit 0
fi

# fetch_source WORK: Debian's qtbase source of $version, unpacked into
# WORK/src. Debian's source lists, from the machine's own binary ones, in a
# private apt state: the system's apt configuration is left alone.
fetch_source() {
    local work=$1
    say "fetching Debian's qtbase-opensource-src $version"
    mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
    rm -rf "$work/src"
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/parts/$(basename "$f")"
    done
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/apt/parts/sources.list"
    else
        : >"$work/apt/parts/sources.list"
    fi
    local apt_opts=(-o "Dir::Etc::SourceList=$work/apt/parts/sources.list"
                    -o "Dir::Etc::SourceParts=$work/apt/parts"
                    -o "Dir::State::Lists=$work/apt/lists"
                    -o "Dir::Cache=$work/apt/cache"
                    -o "APT::Sandbox::User=$(id -un)")
    apt-get "${apt_opts[@]}" -qq update
    (cd "$work" && apt-get "${apt_opts[@]}" -qq source --download-only \
        "qtbase-opensource-src=$version" >/dev/null)
    (cd "$work" && dpkg-source --no-check -x qtbase-opensource-src_*.dsc src >/dev/null)
    local got
    got=$(dpkg-parsechangelog -l "$work/src/debian/changelog" -S Version)
    [ "$got" = "$version" ] || { say "source is $got, expected $version"; exit 1; }
}

# copy_notices SRC DEST: the licence files of $notices from the source SRC
# into DEST, named after their folder: zlib-LICENSE.txt.
copy_notices() {
    mkdir -p "$2"
    local notice
    for notice in "${notices[@]}"; do
        cp "$1/src/3rdparty/$notice" "$2/${notice%%/*}-$(basename "${notice%.*}").txt"
    done
}

# One Qt build at a time on this machine, and none beside another build.
mkdir -p "$cache"
. "$top/tools/build-lock.sh"
say "waiting for other builds to finish"
take_build_lock
if [ -f "$prefix/.complete" ]; then
    # A Qt built before the installer shipped its notices: they alone, from
    # the source fetched again.
    if [ ! -d "$prefix/notices" ]; then
        fetched=$(mktemp -d)
        fetch_source "$fetched"
        rm -rf "$prefix/notices.partial"
        copy_notices "$fetched/src" "$prefix/notices.partial"
        mv "$prefix/notices.partial" "$prefix/notices"
        rm -rf "$fetched"
    fi
    echo "$prefix"
    exit 0
fi

# The work folder survives a build that was cut off: the next run goes on
# from the last finished step, and make from the last finished file.
work="$cache/work-$key"
rm -rf "$prefix.partial"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts" "$work/bin"
start=$(date +%s)
elapsed() { local s=$(( $(date +%s) - start )); printf '%d:%02d' $((s / 60)) $((s % 60)); }

if [ ! -f "$work/.fetched" ]; then
    fetch_source "$work"
    touch "$work/.fetched"
fi

# The posix thread model of Debian's MinGW-w64, under the names qmake's
# win32-g++ mkspec derives from its cross-compile prefix.
for tool in gcc g++; do
    ln -sf "$(command -v x86_64-w64-mingw32-$tool-posix)" "$work/bin/x86_64-w64-mingw32-$tool"
done
for tool in ar ranlib windres strip objcopy nm; do
    ln -sf "$(command -v x86_64-w64-mingw32-$tool)" "$work/bin/x86_64-w64-mingw32-$tool"
done

if [ ! -f "$work/.configured" ]; then
say "configuring ($(elapsed))"
rm -rf "$work/build"
mkdir -p "$work/build"
(cd "$work/build" && MAKEFLAGS=-j"$jobs" "$work/src/configure" -prefix "$prefix" \
    -device-option "CROSS_COMPILE=$work/bin/x86_64-w64-mingw32-" \
    -external-hostbindir /usr/lib/qt5/bin "${options[@]}") >"$work/configure.log" 2>&1 \
    || { tail -n 30 "$work/configure.log" >&2; say "configure failed: $work/configure.log"; exit 1; }
touch "$work/.configured"
fi

# Makefiles for every folder first (this also points qmake at the native
# tools), then make in each wanted folder alone, so that none of the host
# tools is built. Progress: a line for every 100 files compiled.
say "building with $jobs jobs ($(elapsed))"
progress() {
    awk -v start="$start" '/ -c /{ n++; if (n % 100 == 0) { s = systime() - start
        printf "[qt-windows] %d files compiled (%d:%02d)\n", n, s / 60, s % 60 > "/dev/stderr" } }'
}
# A build cut off by a kill (not an interrupt, which make tidies up after)
# can leave the object files it was writing empty or half written, yet newer
# than their sources: make would take them for done and archive them.
# Whatever the object-file reader cannot read is compiled again.
find "$work/build" -name '*.o' -print0 2>/dev/null | while IFS= read -r -d '' object; do
    x86_64-w64-mingw32-objdump -h "$object" >/dev/null 2>&1 || rm -f "$object"
done
(
    set -e
    cd "$work/build"
    make sub-src-qmake_all
    for part in "${parts[@]}"; do make -C "src/$part" -j"$jobs"; done
) 2>&1 | tee "$work/make.log" | progress
[ "${PIPESTATUS[0]}" -eq 0 ] || { grep -m5 -B2 -A5 'error' "$work/make.log" >&2 || true
                                  say "build failed: $work/make.log"; exit 1; }

say "installing ($(elapsed))"
stage="$work/stage"
rm -rf "$stage"
(
    set -e
    cd "$work/build"
    for part in "${parts[@]}"; do make -C "src/$part" install INSTALL_ROOT="$stage"; done
    make install_mkspecs INSTALL_ROOT="$stage"
) >"$work/install.log" 2>&1 \
    || { tail -n 30 "$work/install.log" >&2; say "install failed: $work/install.log"; exit 1; }
# CMake's Qt packages look for the host tools beside the libraries: Debian's,
# of the same version, and its qmake told by qt.conf which Qt this is.
mkdir -p "$stage$prefix/bin"
for tool in moc rcc uic; do ln -sf "/usr/lib/qt5/bin/$tool" "$stage$prefix/bin/$tool"; done
cp /usr/lib/qt5/bin/qmake "$stage$prefix/bin/qmake"
printf '%s\n' '[Paths]' "Prefix=$prefix" 'HostPrefix=/usr' 'HostBinaries=lib/qt5/bin' \
    "HostData=$prefix" 'TargetSpec=win32-g++' 'HostSpec=linux-g++' >"$stage$prefix/bin/qt.conf"
copy_notices "$work/src" "$stage$prefix/notices"
mv "$stage$prefix" "$prefix.partial"
printf '%s\n' "version=$version" "options=${options[*]}" "parts=${parts[*]}" \
    "seconds=$(( $(date +%s) - start ))" >"$prefix.partial/.complete"
mv "$prefix.partial" "$prefix"
rm -rf "$work"
say "done in $(elapsed): $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
