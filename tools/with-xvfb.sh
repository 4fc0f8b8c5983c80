#!/usr/bin/env bash
# Runs a command on a private virtual X server with Mesa's software renderer.
# Extra Xvfb screens: XVFB_SCREENS="1280x1024 800x600" (default one 1280x1024).
set -euo pipefail

screens=()
index=0
for size in ${XVFB_SCREENS:-1280x1024}; do
    screens+=(-screen "$index" "${size}x24")
    index=$((index + 1))
done

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp +extension GLX "${screens[@]}" 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$runtime
fi
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -f "$fifo"; [ -z "$runtime" ] || rm -rf "$runtime"' EXIT
# Xvfb writes its display number once it is ready, and an Xvfb that fails
# closes the pipe at once: the limit only bounds a server that hangs, long
# enough for one that starts on a machine loaded by other tests.
read -r -t 60 display <"$fifo" || { echo "Xvfb did not start within 60 s" >&2; exit 1; }

export DISPLAY=":$display"
export LIBGL_ALWAYS_SOFTWARE=1
# No session bus on a private display: a program that looks for one finds
# none, rather than having dbus-launch (dbus-x11, which MATE's screen saver
# brings) start a bus tied to this display that outlives the command. Tests
# that need a bus make their own (dbus-run-session).
export DBUS_SESSION_BUS_ADDRESS=disabled:
"$@"
