#!/bin/sh
# Runs a Windows Qt Test program under wine and shows its log. Under wine the
# program's own standard output stays empty, so the log goes to a file,
# which is printed when the program ends; the exit code is the program's.
#     qtest-wine.sh PROGRAM.exe [ARGUMENTS...]
set -u
program=$1
shift
log=$(mktemp "${TMPDIR:-/tmp}/qtest-wine.XXXXXX")
trap 'rm -f "$log"' EXIT
status=0
"${WINE:-wine}" "$program" -o "$(winepath -w "$log" 2>/dev/null || echo "$log")",txt "$@" || status=$?
cat "$log"
exit "$status"
