#!/usr/bin/env bash
# Builds the Windows saver on Linux: Qt for Windows first if this machine has
# none yet (tools/qt-windows.sh, about 40 minutes the first time), then the
# project with MinGW-w64 into build-windows/. The result,
# build-windows/Blobmere.scr, is one self-contained executable.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
qt=$("$top/tools/qt-windows.sh" | tail -n 1)

. "$top/tools/build-lock.sh"
take_build_lock
cmake -S "$top" -B "$top/build-windows" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
    -DBUILD_TESTING=ON >/dev/null
cmake --build "$top/build-windows"
