#!/bin/sh
# Runs a test's command on the processors CTest gave it, with the arguments
# a developer asked for added at its end.
#
# A test that needs processors of its own asks for them with
# RESOURCE_GROUPS "N,cores:1" (blobmere_runs_alone): CTest hands it N of the
# "cores" of its resource file, processor numbers each with one
# slot (tests/coreresources.cmake), in CTEST_RESOURCE_GROUP_* variables, and the
# command runs on those alone (taskset), so that no other test of that run
# shares them, and ahead of other work there (below). Without them (a test
# that asks for none) it runs where it was started, as it was.
#
# BLOBMERE_TEST_ARGS: further arguments for the test program, words as the
# shell splits them, e.g. BLOBMERE_TEST_ARGS="'followsTheMonitors:a monitor
# added' -v2" for one row of a Qt Test program's table, with more output.
#     with-given-cores.sh CMD ARGS...
# The exit code is the command's; 2 for processors it cannot read or lock.
set -u
[ $# -gt 0 ] || { echo "usage: $0 CMD ARGS..." >&2; exit 2; }

if [ -n "${BLOBMERE_TEST_ARGS:-}" ]; then
    eval "set -- \"\$@\" $BLOBMERE_TEST_ARGS"
fi

cores=
group=0
while [ "$group" -lt "${CTEST_RESOURCE_GROUP_COUNT:-0}" ]; do
    eval "type=\${CTEST_RESOURCE_GROUP_$group:-}"
    eval "given=\${CTEST_RESOURCE_GROUP_${group}_CORES:-}"
    if [ "$type" != cores ]; then
        echo "$0: resource group $group is \"$type\", not cores" >&2
        exit 2
    fi
    # "id:3,slots:1", several separated by ";" where a group got more.
    for each in $(echo "$given" | tr ';' ' '); do
        id=${each#id:}
        id=${id%%,*}
        case "$id" in
            ''|*[!0-9]*) echo "$0: \"$given\" names no processor" >&2; exit 2 ;;
        esac
        cores="$cores${cores:+,}$id"
    done
    [ -n "$given" ] || { echo "$0: resource group $group got no cores" >&2; exit 2; }
    group=$((group + 1))
done

if [ -z "$cores" ]; then
    exec "$@"
fi
# Where several CTest runs share processors (one build's and another's, on a
# machine with too few to set some aside for each), the tests that got the
# same ones take turns: each holds a lock per processor, taken in ascending
# order so that no two wait for each other, while it runs. This script holds
# them (file descriptors 3 to 9, as many as the shell can name: seven
# processors at most), not the test, whose children (servers, wine's daemon)
# may outlive it: the command gets none of them.
fd=3
for id in $(echo "$cores" | tr , '\n' | sort -n); do
    [ "$fd" -le 9 ] || { echo "$0: more than seven processors: $cores" >&2; exit 2; }
    lock="${TMPDIR:-/tmp}/blobmere-core-$id.lock"
    # Readable by every user, opened only for reading (tools/build-lock.sh).
    [ -e "$lock" ] || (umask 022 && : >>"$lock") 2>/dev/null
    eval "exec $fd<\"\$lock\"" && flock "$fd" || { echo "$0: cannot lock $lock" >&2; exit 2; }
    fd=$((fd + 1))
done
# The time a test may take runs from here (TIMEOUT_AFTER_MATCH,
# blobmere_runs_alone in tests/CMakeLists.txt): the wait above is another
# test's time.
echo "with-given-cores: on processors $cores"
# On its processors the test also comes before whatever else the machine
# runs there (other users' work, a build): it runs in a session of its own,
# which the kernel schedules as a group of its own (autogroup), ranked up to
# nice -10 where that may be set (as root; elsewhere it stays at 0).
setsid --wait sh -c 'exec 3<&- 4<&- 5<&- 6<&- 7<&- 8<&- 9<&-
    echo -10 >/proc/self/autogroup 2>/dev/null
    exec taskset --cpu-list "$0" "$@"' "$cores" "$@"
