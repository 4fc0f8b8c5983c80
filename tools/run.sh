#!/usr/bin/env bash
# Installs what is missing, builds the saver (not its tests or benchmarks)
# and starts Blobmere.scr with the given arguments (none: the settings
# dialog). Without a display it runs on a
# virtual X server for a few seconds, saves a screenshot, ends the saver as a
# user would and prints the exit code.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh" --saver-only
saver="$top/build/Blobmere.scr"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$saver" "$@"
fi

exec "$top/tools/with-xvfb.sh" "$top/tools/run-headless.sh" "$saver" "$@"
