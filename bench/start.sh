#!/usr/bin/env bash
# The saver's start-up and end, phase by phase, beside a plain full-screen
# window started and ended the same way, on one 1280x720 virtual screen, in
# one run (bench/startbench/main.cpp says what each phase is):
#
#   bench/start.sh linux [ROUNDS] [MODES]   Qt 6 (build/) and Qt 5 (build-qt5/)
#   bench/start.sh wine [ROUNDS] [MODES]    the Windows build under wine (build-windows/)
#
# MODES: show,preview,configure (the default). More savers to set beside
# them: BLOBMERE_START_SAVERS="NAME=CMD;NAME=CMD". The run has a D-Bus
# session, as a desktop does: without one, Qt's accessibility bridge would
# start a bus of its own on the first window, a cost no desktop user pays.
# Holds the build lock while it runs, so that no build competes with it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
side=${1:-linux}
rounds=${2:-3}
modes=${3:-show,preview,configure}
bench=$top/build/blobmere-startbench
[ -x "$bench" ] || { echo "missing $bench: run tools/build.sh" >&2; exit 1; }

args=(--rounds "$rounds" --modes "$modes")
case "$side" in
linux)
    args+=(--plain "$top/build/blobmere-plainwindow" --saver "Qt 6=$top/build/Blobmere.scr")
    [ -x "$top/build-qt5/Blobmere.scr" ] && args+=(--saver "Qt 5=$top/build-qt5/Blobmere.scr")
    ;;
wine)
    windows=$top/build-windows
    [ -f "$windows/Blobmere.scr" ] || { echo "missing $windows/Blobmere.scr: run tools/build-windows.sh" >&2; exit 1; }
    export WINEPREFIX=${WINEPREFIX:-$windows/wineprefix}
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    [ -f "$WINEPREFIX/.blobmere-ready" ] || WINE=wine WINESERVER=wineserver sh "$top/tests/win32/wineprefix.sh" start >/dev/null
    args+=(--plain "wine $windows/blobmere-plainwindow.exe" --host "wine $windows/blobmere-plainwindow.exe --host"
           --saver "Windows=wine $windows/Blobmere.scr")
    ;;
*)
    echo "usage: $0 linux|wine [ROUNDS] [MODES]" >&2
    exit 2
    ;;
esac
IFS=';' read -r -a extra <<<"${BLOBMERE_START_SAVERS:-}"
for saver in "${extra[@]}"; do args+=(--saver "$saver"); done

. "$top/tools/build-lock.sh"
take_build_lock
export XVFB_SCREENS=1280x720
if [ "$side" = wine ]; then
    # One wine server for the whole run, as a Windows session has: neither
    # program pays for starting it.
    dbus-run-session -- "$top/tools/with-xvfb.sh" bash -c 'wineserver -p; wine cmd /c exit; "$@"; status=$?; wineserver -k; exit $status' _ "$bench" "${args[@]}"
else
    dbus-run-session -- "$top/tools/with-xvfb.sh" "$bench" "${args[@]}"
fi
