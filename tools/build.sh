#!/usr/bin/env bash
# Configures and builds Blobmere in build/ (Release). One build at a time on
# this machine: a second caller waits for the first.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
# The lock file is shared by every user of the machine: whoever comes first
# makes it, readable by all, and everyone opens it only for reading, which is
# all flock needs. Opening another user's file in a sticky /tmp for writing
# fails where protected_regular is set, even for root.
lock="${TMPDIR:-/tmp}/blobmere-build.lock"
[ -e "$lock" ] || (umask 022 && : >>"$lock") 2>/dev/null || true
exec 9<"$lock"
flock 9
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$top/build"
