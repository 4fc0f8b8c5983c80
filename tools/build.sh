#!/usr/bin/env bash
# Configures and builds Blobmere in build/ (Release). One build at a time on
# this machine: a second caller waits for the first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
. "$top/tools/build-lock.sh"
take_build_lock
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build"
