#!/bin/sh
# Runs a Windows Qt Test program under wine and shows its log. Under wine the
# program's own standard output stays empty, so the log goes to a file,
# which is printed when the program ends; the exit code is the program's.
# With BLOBMERE_WINE_DPI set, the wine prefix's screens run at that many
# dots per inch (Windows' display scale: 96 is 100%, 144 is 150%).
#     qtest-wine.sh PROGRAM.exe [ARGUMENTS...]
set -u
program=$1
shift
if [ -n "${BLOBMERE_WINE_DPI:-}" ]; then
    "${WINE:-wine}" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD \
        /d "$BLOBMERE_WINE_DPI" /f >/dev/null 2>&1 || { echo "could not set the DPI" >&2; exit 1; }
fi
log=$(mktemp "${TMPDIR:-/tmp}/qtest-wine.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
"${WINE:-wine}" "$program" -o "$(winepath -w "$log" 2>/dev/null || echo "$log")",txt "$@" || status=$?
cat "$log"
exit "$status"
