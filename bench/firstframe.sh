#!/usr/bin/env bash
# The first frame where frames are slow: show mode's scene on the screen,
# from the start of the process, with Mesa's softpipe on one 1280x720 screen
# and with llvmpipe on one 3840x2160 screen, the whole run (X server, saver,
# benchmark) held to two processors with two drawing threads, as a 2-core
# machine has them. Then a key, and how soon the saver sees it. The figures
# are blobmere-startbench's (bench/startbench/main.cpp), the saver of
# build/, beside a plain window:
#
#   bench/firstframe.sh [ROUNDS] [CORES] [OTHER]
#
# CORES: the two processors, 0,1 by default. OTHER: another build's
# Blobmere.scr set beside it, taking turns (an earlier commit's, for a
# before and after in one run).
#
# Holds the build lock while it runs, so that no build competes with it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
cores=${2:-0,1}
other=${3:-}
bench=$top/build/blobmere-startbench
saver=$top/build/Blobmere.scr
[ -x "$bench" ] && [ -x "$saver" ] || { echo "missing $bench or $saver: run tools/build.sh" >&2; exit 1; }

. "$top/tools/build-lock.sh"
take_build_lock
# run PREFIX SCREEN ENVIRONMENT: PREFIX is the command the whole run starts
# under, ENVIRONMENT the saver's.
run() {
    local prefix=$1 screen=$2 environment=$3
    local savers=(--saver "this=env $environment $saver")
    [ -z "$other" ] || savers+=(--saver "other=env $environment $other")
    # shellcheck disable=SC2086
    XVFB_SCREENS=$screen $prefix dbus-run-session -- "$top/tools/with-xvfb.sh" "$bench" --rounds "$rounds" \
        --modes show --plain "$top/build/blobmere-plainwindow" "${savers[@]}"
}
echo "== softpipe, 1280x720"
run env 1280x720 GALLIUM_DRIVER=softpipe
echo
echo "== llvmpipe, 3840x2160, processors $cores, LP_NUM_THREADS=2"
run "taskset -c $cores" 3840x2160 LP_NUM_THREADS=2
