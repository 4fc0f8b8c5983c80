#!/bin/sh
# The wine prefix of the win32 tests (WINEPREFIX, in the build tree).
#   start: makes it on first use: a fresh prefix whose windows live on a wine
#          desktop window instead of bare X windows, since with no window
#          manager on the test display every top-level X window costs wine
#          seconds of waiting;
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
    "$WINE" reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f
    "$WINE" reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f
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
