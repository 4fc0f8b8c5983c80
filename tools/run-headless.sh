#!/usr/bin/env bash
# Runs the saver on the current (virtual) display for a few seconds, saves a
# screenshot of the screen and ends the saver the way a user would. Preview
# mode without a handle gets a plain host window to live in, which is
# destroyed at the end, as a host's preview area would be.
set -uo pipefail
saver=$1
shift
# One screenshot file per user: /tmp is shared.
shot=${BLOBMERE_SHOT:-${TMPDIR:-/tmp}/blobmere-shot-$(id -un).png}

mode=$(printf '%s' "${1:-}" | cut -c2 | tr '[:upper:]' '[:lower:]')
host=""
if [ "$mode" = p ] && [ $# -lt 2 ]; then
    # xev watches only its own window's structure, so it leaves the saver's
    # window alone inside it.
    xev -event structure -geometry 320x240+40+40 -name "Blobmere preview host" >/dev/null &
    host=$!
    trap 'kill "$host" 2>/dev/null' EXIT
    handle=$(timeout 20 xdotool search --sync --name "Blobmere preview host" | head -n1)
    set -- "$1" "$handle"
fi

"$saver" "$@" &
pid=$!
sleep 4
import -window root "$shot" && echo "Screenshot: $shot"

case "$mode" in
    s) xdotool key space ;;                         # any key ends the show
    p) if [ -n "$host" ]; then kill "$host"         # the host closes its window
       else kill -TERM "$pid" 2>/dev/null; fi ;;    # the host ends the saver
    *) timeout 20 xdotool search --sync --name Settings windowfocus --sync key Escape ;;
esac

for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "Saver did not end; killing it"; kill -KILL "$pid"; }
wait "$pid"
echo "Exit code: $?"
[ -n "$host" ] && wait "$host" 2>/dev/null
exit 0
