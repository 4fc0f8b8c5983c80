#!/bin/sh
# The wine prefix of the win32 tests (WINEPREFIX, in the build tree).
#   start: makes it on first use: a fresh prefix whose windows are plain X
#          windows, so that a full-screen window covers the X screen and each
#          monitor of it is a monitor to Windows programs;
#   stop:  ends the wine server and the programs it keeps, so that nothing of
#          wine outlives the tests.
set -eu
: "${WINEPREFIX:?}" "${WINE:=wine}" "${WINESERVER:=wineserver}"

case "${1:-}" in
start)
    if [ -f "$WINEPREFIX/.blobmere-ready" ]; then
        echo "reusing $WINEPREFIX"
        exit 0
    fi
    rm -rf "$WINEPREFIX"
    "$WINE" wineboot --init
    "$WINESERVER" -w
    touch "$WINEPREFIX/.blobmere-ready"
    echo "made $WINEPREFIX"
    ;;
stop)
    "$WINESERVER" -k 2>/dev/null || true
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
