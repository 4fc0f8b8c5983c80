#!/usr/bin/env bash
# Runs the saver on the current (virtual) display until it has drawn (at most
# BLOBMERE_SHOT_WAIT seconds, default 60), saves a screenshot of the screen
# and ends the saver the way a user would. Preview mode without a handle gets
# a plain host window to live in, which is destroyed at the end, as a host's
# preview area would be. Ends with the saver's exit code.
set -uo pipefail
saver=$1
shift
# One screenshot file per user: /tmp is shared.
shot=${BLOBMERE_SHOT:-${TMPDIR:-/tmp}/blobmere-shot-$(id -un).png}
wait_limit=${BLOBMERE_SHOT_WAIT:-60}

host=""
fresh=""
trap 'rm -f "$fresh"; [ -z "$host" ] || kill "$host" 2>/dev/null' EXIT

mode=$(printf '%s' "${1:-}" | cut -c2 | tr '[:upper:]' '[:lower:]')
if [ "$mode" = p ] && [ $# -lt 2 ]; then
    # xev watches only its own window's structure, so it leaves the saver's
    # window alone inside it.
    xev -event structure -geometry 320x240+40+40 -name "Blobmere preview host" >/dev/null &
    host=$!
    handle=$(timeout 20 xdotool search --sync --name "Blobmere preview host" | head -n1)
    set -- "$1" "$handle"
fi

"$saver" "$@" &
pid=$!

# The screenshot is taken into a new file beside the wanted one and renamed
# over it: whatever was at that path, a link included, is replaced, never
# written through.
fresh=$(mktemp "$(dirname "$shot")/.blobmere-shot.XXXXXX") || fresh=""

# The saver has drawn once the screen shows more than a few colours: a
# window not drawn yet, the root and a plain host window are flat. On a busy
# machine the first frame can take many seconds.
drawn=no
started=$SECONDS
deadline=$((SECONDS + wait_limit))
while [ -n "$fresh" ] && kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
    if import -window root "png:$fresh" 2>/dev/null \
        && [ "$(identify -format %k "$fresh" 2>/dev/null || echo 0)" -gt 32 ]; then
        drawn=yes
        break
    fi
    sleep 0.5
done
if [ "$drawn" = yes ]; then
    # mktemp made the file for its owner alone; a screenshot is for anyone.
    chmod "$(printf '%o' $((0666 & ~$(umask))))" "$fresh"
    mv -fT "$fresh" "$shot" && echo "Screenshot: $shot (drawn after $((SECONDS - started)) s)"
elif kill -0 "$pid" 2>/dev/null; then
    echo "The saver drew nothing in $wait_limit s; no screenshot"
fi

case "$mode" in
    s) xdotool key space ;;                         # any key ends the show
    p) if [ -n "$host" ]; then kill "$host"         # the host closes its window
       else kill -TERM "$pid" 2>/dev/null; fi ;;    # the host ends the saver
    *) timeout 20 xdotool search --sync --name Settings windowfocus --sync key Escape ;;
esac

for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && { echo "Saver did not end; killing it"; kill -KILL "$pid"; }
wait "$pid"
code=$?
echo "Exit code: $code"
[ -n "$host" ] && wait "$host" 2>/dev/null
exit "$code"
