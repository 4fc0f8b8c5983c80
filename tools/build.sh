#!/usr/bin/env bash
# Configures and builds Blobmere in build/ (Release). One build at a time on
# this machine: a second caller waits for the first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
exec 9>"${TMPDIR:-/tmp}/blobmere-build.lock"
flock 9
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build"
