#!/usr/bin/env bash
# The Windows build under wine beside the Linux build of the same Qt (5.15),
# on one virtual X server of 1280x720 in one run: the same frames at the same
# sizes through the same Mesa software renderer, each program twice, taking
# turns, so that other work on the machine weighs on both alike. Needs
# build-qt5/ and build-windows/ (tools/build.sh 5, tools/build-windows.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$top/build-windows/wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -d "$WINEPREFIX" ] || WINE=wine WINESERVER=wineserver sh "$top/tests/win32/wineprefix.sh" start >/dev/null

export XVFB_SCREENS=1280x720
. "$top/tools/build-lock.sh"
take_build_lock   # nothing else builds meanwhile
"$top/tools/with-xvfb.sh" bash -c '
    for round in 1 2; do
        echo "== Linux, round $round"; "$1/build-qt5/blobmere-bench"
        echo "== Windows under wine, round $round"; wine "$1/build-windows/blobmere-bench.exe"
    done
    wineserver -k' _ "$top"
