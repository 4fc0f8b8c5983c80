#!/bin/sh
# Runs a command in a wine prefix of its own: a copy of the prefix that
# WINEPREFIX names (the tests' template, made once by wineprefix.sh start),
# in a fresh folder under TMPDIR. Wine keeps one server per prefix, so the
# command also has a wine server of its own, and tests run side by side
# (ctest -j) neither share registry, files and drive C nor end each other's
# wine programs. When the command ends, the copy's wine server goes with
# every program it keeps, so does any process still running in the copy,
# and the copy is removed; so are further copies that the command made
# beside it (the prefix's path with a suffix, each with a server of its own).
#     with-own-prefix.sh CMD ARGS...
# The exit code is the command's.
set -u
[ $# -gt 0 ] || { echo "usage: $0 CMD ARGS..." >&2; exit 2; }
: "${WINEPREFIX:?}" "${WINESERVER:=wineserver}"
template=$WINEPREFIX
if [ ! -f "$template/.blobmere-ready" ]; then
    echo "$0: $template is no finished wine prefix (wineprefix.sh start makes it)" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-wine.XXXXXX") || exit 1
prefix=$work/prefix
cleanup() {
    # wineserver -k ends the server of one prefix alone, and the programs
    # it keeps, and returns once it is gone.
    for each in "$prefix"*; do
        [ -d "$each" ] && WINEPREFIX=$each "$WINESERVER" -k 2>/dev/null
    done
    # Anything else started with these prefixes, by process id. Other
    # users' processes cannot be read, and are not ours.
    for environ in /proc/[0-9]*/environ; do
        pid=${environ#/proc/}
        pid=${pid%/environ}
        [ "$pid" != $$ ] || continue
        if { tr '\0' '\n' <"$environ"; } 2>/dev/null \
            | awk -v start="WINEPREFIX=$prefix" 'index($0, start) == 1 { found = 1 } END { exit !found }'; then
            kill -KILL "$pid" 2>/dev/null
        fi
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

cp -a "$template" "$prefix" || exit 1
export WINEPREFIX="$prefix"

status=0
"$@" || status=$?
exit "$status"
