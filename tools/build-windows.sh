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

. "$top/tools/build-lock.sh"
take_build_lock
cmake -S "$top" -B "$top/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DBUILD_TESTING=$testing -DBLOBMERE_BENCHMARKS=$testing -DBLOBMERE_CCACHE=$cache >/dev/null
cmake --build "$top/build-windows" "${targets[@]}"
