#!/bin/sh
# The wine prefix of the win32 tests (WINEPREFIX, in the build tree): the
# template that each test copies for itself (with-own-prefix.sh) and runs in.
#   start: makes it on first use: a fresh prefix whose windows are plain X
#          windows, so that a full-screen window covers the X screen and each
#          monitor of it is a monitor to Windows programs; its wine server
#          has ended when it returns, so that it can be copied as it is;
#   stop:  ends the template's wine server, should anything have started one,
#          so that nothing of wine outlives the tests.
set -eu
: "${WINEPREFIX:?}" "${WINE:=wine}" "${WINESERVER:=wineserver}"

# Several CTest runs of one build folder's tests may start or stop it at
# once (a developer's `ctest -L alone` beside another): they take turns.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9

case "${1:-}" in
start)
    if [ -f "$WINEPREFIX/.blobmere-ready" ]; then
        echo "reusing $WINEPREFIX"
        exit 0
    fi
    rm -rf "$WINEPREFIX"
    # Wine's server outlives wineboot a little: it is not given the lock.
    "$WINE" wineboot --init 9>&-
    "$WINESERVER" -w 9>&-
    touch "$WINEPREFIX/.blobmere-ready"
    echo "made $WINEPREFIX"
    ;;
stop)
    "$WINESERVER" -k 2>/dev/null 9>&- || true
    ;;
*)
    echo "usage: $0 start|stop" >&2
    exit 2
    ;;
esac
