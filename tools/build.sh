#!/usr/bin/env bash
# Configures and builds Blobmere (Release) with its tests, frame renderer
# and benchmarks, compiling through ccache (cmake/ccache.cmake) and linking
# with gold (cmake/goldlinker.cmake). One build at a time on this machine: a
# second caller waits for the first.
#
#   tools/build.sh            build/ with the default Qt: Qt 6 where it is
#                             installed, else Qt 5
#   tools/build.sh 6          build/ with Qt 6
#   tools/build.sh 5          build-qt5/ with Qt 5.15
#   tools/build.sh asan       build-asan/ with Qt 6, AddressSanitizer and
#                             UndefinedBehaviorSanitizer, with debug lines,
#                             without the benchmarks
#   tools/build.sh --saver-only [5|6|asan]
#                             the same folder, configured the same way, but
#                             only the saver itself is built (the run command)
#
# Further arguments go to CMake's configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
targets=()
if [ "${1:-}" = --saver-only ]; then
    targets=(--target Blobmere)
    shift
fi
dir="$top/build"
type=Release
options=()
case "${1:-}" in
    "") ;;
    6) options=(-DBLOBMERE_QT=6) ;;
    5) dir="$top/build-qt5"; options=(-DBLOBMERE_QT=5) ;;
    # The benchmarks are the Qt 6 build's already, and no test runs them.
    asan) dir="$top/build-asan"; type=RelWithDebInfo
          options=(-DBLOBMERE_QT=6 -DBLOBMERE_SANITIZE=ON -DBLOBMERE_WIN32_TESTS=OFF -DBLOBMERE_BENCHMARKS=OFF) ;;
    -*) set -- "" "$@" ;;
    *) echo "usage: $0 [--saver-only] [5|6|asan] [cmake option...]" >&2; exit 2 ;;
esac
shift || true
. "$top/tools/build-lock.sh"
take_build_lock
cmake -S "$top" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=$type -DBUILD_TESTING=ON -DBLOBMERE_BENCHMARKS=ON \
    -DBLOBMERE_CCACHE=ON -DBLOBMERE_GOLD_LINKER=ON "${options[@]}" "$@" >/dev/null
cmake --build "$dir" "${targets[@]}"
