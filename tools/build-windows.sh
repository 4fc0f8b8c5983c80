#!/usr/bin/env bash
# Builds the Windows saver on Linux: Qt for Windows first if this machine has
# none yet (tools/qt-windows.sh, about 30 minutes on 2 cores the first time), then the
# project with MinGW-w64 into build-windows/. The results,
# build-windows/Blobmere.scr, one self-contained executable, and its
# installer build-windows/Blobmere-<version>-setup.exe, are what Windows
# users download.
#
#   tools/build-windows.sh                 everything, the tests too
#   tools/build-windows.sh --release-only  the saver and the installer alone
#
# In a git checkout SOURCE_DATE_EPOCH, when unset, is the last commit's time:
# two builds of one commit give the same bytes, with that day as build date.
#
# Given a certificate, the saver, the installer's uninstaller and the
# installer are signed as they are made (tools/sign-windows.sh):
#   BLOBMERE_SIGN_PKCS12          the PKCS#12 file of the code-signing certificate
#   BLOBMERE_SIGN_PASSWORD_FILE   a file holding its password
#   BLOBMERE_SIGN_TIMESTAMP       optional: an RFC 3161 timestamp server
# (docs/signing.md). Without them everything is unsigned. Either way
# build-windows/SHA256SUMS holds the installer's and the saver's checksums.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
testing=ON
targets=()
# The development build compiles through ccache; the release, which
# tools/check-reproducible.sh builds twice, compiles everything.
cache=ON
case "${1:-}" in
    "") ;;
    --release-only) testing=OFF; cache=OFF; targets=(--target Blobmere installer) ;;
    *) echo "usage: $0 [--release-only]" >&2; exit 2 ;;
esac
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git -C "$top" rev-parse --git-dir >/dev/null 2>&1; then
    SOURCE_DATE_EPOCH=$(git -C "$top" log -1 --format=%ct)
    export SOURCE_DATE_EPOCH
fi
qt=$("$top/tools/qt-windows.sh" | tail -n 1)

signing=unsigned
if [ -n "${BLOBMERE_SIGN_PKCS12:-}" ]; then
    [ -r "$BLOBMERE_SIGN_PKCS12" ] || { echo "$0: cannot read BLOBMERE_SIGN_PKCS12" >&2; exit 2; }
    [ -n "${BLOBMERE_SIGN_PASSWORD_FILE:-}" ] && [ -r "$BLOBMERE_SIGN_PASSWORD_FILE" ] \
        || { echo "$0: BLOBMERE_SIGN_PASSWORD_FILE must name a readable file" >&2; exit 2; }
    command -v osslsigncode >/dev/null || { echo "$0: osslsigncode is missing (run tools/setup.sh)" >&2; exit 2; }
    signing=signed
fi

. "$top/tools/build-lock.sh"
take_build_lock
# The saver and the installer are signed when they are made: a signed build
# makes them again, and so does an unsigned one after a signed one.
out=$top/build-windows
if [ "$signing" = signed ] || [ "$(cat "$out/signing" 2>/dev/null || echo unsigned)" != unsigned ]; then
    rm -f "$out/Blobmere.scr" "$out"/Blobmere-*-setup.exe "$out/signing"
fi
cmake -S "$top" -B "$top/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DBUILD_TESTING=$testing -DBLOBMERE_BENCHMARKS=$testing -DBLOBMERE_CCACHE=$cache >/dev/null
cmake --build "$top/build-windows" "${targets[@]}"
echo "$signing" >"$out/signing"
(cd "$out" && sha256sum Blobmere-*-setup.exe Blobmere.scr >SHA256SUMS)
