#!/usr/bin/env bash
# Runs the saver on the current (virtual) display for a few seconds, saves a
# screenshot of the screen and ends the saver the way a user would.
set -uo pipefail
saver=$1
shift
shot=${BLOBMERE_SHOT:-$PWD/blobmere-shot.png}

"$saver" "$@" &
pid=$!
sleep 4
import -window root "$shot" && echo "Screenshot: $shot"

mode=$(printf '%s' "${1:-}" | cut -c2 | tr '[:upper:]' '[:lower:]')
case "$mode" in
    s) xdotool key space ;;                         # any key ends the show
    p) kill -TERM "$pid" 2>/dev/null ;;             # the host would close it
    *) xdotool search --sync --name Settings windowfocus --sync key Escape ;;
esac

for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "Saver did not end; killing it"; kill -KILL "$pid"; }
wait "$pid"
echo "Exit code: $?"
