#!/usr/bin/env bash
# Installs what is missing; builds the saver for Windows with its installer
# (the first time on a machine, Qt for Windows too: about 30 minutes on 2
# cores) and for Linux three times, with Qt 6 in build/, with Qt 5.15 in
# build-qt5/ and with Qt 6 under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, all four through ccache; then
# runs every test of each build, the four builds' CTest runs side by side,
# each test on an X server of its own: the Qt 6 build's, which run the
# Windows saver under wine as well, the Windows build's own, under wine, the
# Qt 5 build's and the sanitized build's. The Windows-side tests of a Linux
# build do not depend on its Qt: the Qt 5 and sanitized builds leave them to
# the Qt 6 one. The sanitized build has the tests labelled "installed",
# which pack and install the saver as users get it, disabled (a sanitized
# saver depends on the sanitizers' run-time libraries, which no package of
# ours should).
#
# Beside the builds and the tests, at the lowest priority: the package built
# in a clean Debian 12 chroot from its Build-Depends alone, with its
# autopkgtest (tools/check-cleanroom.sh; skipped, and said so, where no
# chroot can be made), and the checks that two builds of the last commit,
# compiled from scratch, give the same Debian package and Windows saver
# (tools/check-reproducible.sh), which leave the package in build-deb/ for
# the package test, run last.
#
# The tests that need processors with nothing else to do (a saver's CPU
# time, a window within a limit) ask CTest for two of their own
# (RESOURCE_GROUPS, blobmere_runs_alone in tests/CMakeLists.txt). Each
# build's CTest run is given a resource file of processors set aside for it
# (tests/coreresources.cmake), and everything else runs on the others. On a
# machine with too few processors for a pair of each build's, builds share
# pairs, and their tests on one pair take turns
# (tests/common/with-given-cores.sh). Ends with how long each phase took.
#
# BLOBMERE_TEST_JOBS: how many tests of one build run at once besides those
# on processors of their own: three where five processors or more are left
# to them (twelve tests on five: the four builds' tests end within the
# longest of those on their pairs), fewer on fewer, one on two.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

timings=()
# phase NAME COMMAND...: runs COMMAND and notes how long it took.
phase() {
    local name=$1 start=$SECONDS status=0
    shift
    echo "=== $name"
    "$@" || status=$?
    timings+=("$(printf '%-22s %5d s' "$name" $((SECONDS - start)))")
    return $status
}
summary() {
    echo "=== time per phase"
    printf '%s\n' "${timings[@]}"
    printf '%-22s %5d s\n' total "$SECONDS"
}

phase setup "$top/tools/setup.sh"

# One test command at a time on this machine: its builds and checks take the
# build lock once, for all of them (tools/build-lock.sh).
. "$top/tools/build-lock.sh"
take_build_lock
export BLOBMERE_BUILD_LOCK=held

# Where the tests run. Processors are set aside in pairs for the tests that
# need their own, leaving four or more to everything else (two where that
# leaves a pair for each build), at most five pairs (the longest of those
# tests then bounds the run) and one at least. The Linux builds are dealt
# them in turn, sharing them where there are fewer pairs than builds;
# build/, which has five such tests (the others two), gets the rest. Where
# fewer than two processors would be left, everything else runs on all of
# them.
cpus=()
for range in $(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr , ' '); do
    cpus+=($(seq "${range%-*}" "${range#*-}"))
done
alone_builds=(build build-qt5 build-asan)
count=${#cpus[@]}
pairs=$(( (count - 4) / 2 ))
enough=$(( (count - 2) / 2 < ${#alone_builds[@]} ? (count - 2) / 2 : ${#alone_builds[@]} ))
[ "$pairs" -ge "$enough" ] || pairs=$enough
[ "$pairs" -le 5 ] || pairs=5
[ "$pairs" -ge 1 ] || pairs=1
declare -A cores_of
for ((i = 0; i < (pairs > ${#alone_builds[@]} ? pairs : ${#alone_builds[@]}); i++)); do
    dir=${alone_builds[i]:-build}
    pair=$(( i % pairs ))
    cores_of[$dir]+=${cores_of[$dir]:+,}${cpus[2 * pair]},${cpus[2 * pair + 1]}
done
if [ $(( count - 2 * pairs )) -ge 2 ]; then
    shared=$(IFS=,; echo "${cpus[*]:2 * pairs}")
else
    shared=$(IFS=,; echo "${cpus[*]}")
fi
# pin COMMAND...: COMMAND, and all it starts, on the processors that are not
# set aside (a test given its own leaves them for those).
pin() { taskset --cpu-list "$shared" "$@"; }

# The checks compile from scratch, each in a clone or chroot of its own,
# beside the builds and then the tests, on every processor at the lowest
# priority, so that they take the processors only while the builds and tests
# leave them idle (waiting for ccache, the linker, servers, wine and frames;
# a test on processors of its own, a saver drawing at its pace, leaves most
# of them idle), and come after everything else on them (a session of their
# own, below, at nice 19 against the pinned tests' -10 where that may be
# set): the package built and its autopkgtest
# run in a clean Debian 12 chroot (tools/check-cleanroom.sh; a machine that
# cannot make one skips it, and the summary says so), and two builds each of
# the Debian package and of the Windows release that must give the same
# bytes (tools/check-reproducible.sh), which leaves the package in
# build-deb/ for the package test, run last.
checks_logs=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-checks.XXXXXX")
check_names=()
check_pids=()
# start_check NAME COMMAND...: COMMAND in the background, in a session of its
# own, which is a scheduling group of its own where the kernel groups by
# session (autogroup): its niceness is said there too. Its log in
# $checks_logs/NAME ends with a line "NAME: status N, T s".
start_check() {
    local name=$1
    shift
    setsid nice -n 19 sh -c 'echo 19 >/proc/self/autogroup 2>/dev/null
        name=$1 start=$(date +%s) status=0
        shift
        "$@" || status=$?
        echo "$name: status $status, $(( $(date +%s) - start )) s"' \
        sh "$name" "$@" >"$checks_logs/$name" 2>&1 &
    check_names+=("$name")
    check_pids+=($!)
}
trap 'kill -- $(printf " -%s" "${check_pids[@]}") 2>/dev/null || true; rm -rf "$checks_logs"' EXIT
# A signal ends the script through its exit trap, and so the jobs it started.
trap 'exit 143' TERM
trap 'exit 130' INT

start_check check-cleanroom "$top/tools/check-cleanroom.sh"
start_check check-reproducible-deb "$top/tools/check-reproducible.sh" deb
# The Windows release needs Qt for Windows, which the Windows build makes
# on a machine that has none yet.
phase build-windows "$top/tools/build-windows.sh"
start_check check-reproducible-windows "$top/tools/check-reproducible.sh" windows
phase build "$top/tools/build.sh" 6
phase build-qt5 "$top/tools/build.sh" 5 -DBLOBMERE_WIN32_TESTS=OFF
phase build-asan "$top/tools/build.sh" asan

failed=()
skipped=()
# end_tree PID: ends PID and every process below it. Each is stopped before
# its children are looked up, so that none starts another meanwhile (CTest
# would start the next test when one ends).
end_tree() {
    local child
    kill -STOP "$1" 2>/dev/null || return 0
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        end_tree "$child"
    done
    kill -TERM "$1" 2>/dev/null
    kill -CONT "$1" 2>/dev/null || true
}
# Tests run in the background: should the script end first, they end too.
running=()
trap 'for pid in "${running[@]}"; do end_tree "$pid"; done
      kill -- $(printf " -%s" "${check_pids[@]}") 2>/dev/null || true
      rm -rf "$checks_logs"' EXIT

builds=(build build-windows build-qt5 build-asan)
# run_tests DIR [CTEST OPTION...]: DIR's tests, several at once, with the
# processors cores_of sets aside for DIR as its resource file. CTest's output
# goes to DIR/ctest.log, every test's whole output to DIR/ctest-output.log.
run_tests() {
    local dir=$1 log=$top/$1/ctest.log resources=() own=0 status=0
    shift
    if [ -n "${cores_of[$dir]:-}" ]; then
        cmake -DCORES="${cores_of[$dir]}" -DRESOURCE_FILE="$top/$dir/cores-run.json" -P "$top/tests/coreresources.cmake"
        resources=(--resource-spec-file "$top/$dir/cores-run.json")
        own=$(( ($(tr -cd , <<<"${cores_of[$dir]}" | wc -c) + 1) / 2 ))
    fi
    # Each test given processors of its own is one more at once.
    (cd "$top/$dir" && pin ctest --output-on-failure --timeout 600 --parallel $((jobs + own)) \
        "${resources[@]}" "$@") 2>&1 | tee -a "$log" || status=$?
    cat "$top/$dir/Testing/Temporary/LastTest.log" >>"$top/$dir/ctest-output.log" 2>/dev/null || true
    return $status
}
# wait_for_checks: waits for the checks; their logs, how much longer they
# took than what ran beside them, and their outcome in failed or skipped.
wait_for_checks() {
    local start=$SECONDS name pid
    echo "=== checks (beside the builds and tests)"
    # With the tests done, nothing of ours is left for them to yield to: they
    # go on at the ordinary priority where that may be set (as root).
    for pid in "${check_pids[@]}"; do
        echo 0 >"/proc/$pid/autogroup" 2>/dev/null || true
    done
    for pid in "${check_pids[@]}"; do
        wait "$pid" || true
    done
    for name in "${check_names[@]}"; do
        cat "$checks_logs/$name"
        grep -q "^$name: status 0," "$checks_logs/$name" \
            || { [ $name = check-cleanroom ] && grep -q "^$name: status 77," "$checks_logs/$name" \
                 && skipped+=("$name"); } \
            || failed+=("$name")
    done
    timings+=("$(printf '%-22s %5d s more' "checks" $((SECONDS - start)))")
}
rm -f "$top"/build*/ctest.log "$top"/build*/ctest-output.log
jobs=$(( $(tr -cd , <<<"$shared" | wc -c) + 1 ))
jobs=${BLOBMERE_TEST_JOBS:-$(( jobs >= 5 ? 3 : jobs >= 4 ? 2 : 1 ))}
# The four builds' tests, their CTest runs side by side. The package test
# reads the package that the reproducibility check leaves in build-deb/: it
# runs once the checks are done.
echo "=== tests: ${builds[*]}, others on processors $shared"
for dir in "${!cores_of[@]}"; do
    echo "    $dir/'s tests that need processors of their own on $(tr , ' ' <<<"${cores_of[$dir]}")"
done
start=$SECONDS
pids=()
for dir in "${builds[@]}"; do
    if [ "$dir" = build ]; then
        run_tests "$dir" --exclude-regex '^tst_debpackage$' >/dev/null &
    else
        run_tests "$dir" >/dev/null &
    fi
    pids+=($!)
    running+=($!)
done
for i in "${!builds[@]}"; do
    wait "${pids[$i]}" || failed+=("${builds[$i]}")
done
running=()
timings+=("$(printf '%-22s %5d s' tests $((SECONDS - start)))")
wait_for_checks
for dir in "${builds[@]}"; do
    echo "--- $dir/"
    [ ! -e "$top/$dir/ctest.log" ] || cat "$top/$dir/ctest.log"
done
cores_of=()
phase "tests build/ package" run_tests build --tests-regex '^tst_debpackage$' \
    || [[ " ${failed[*]} " == *" build "* ]] || failed+=(build)
summary
[ ${#skipped[@]} -eq 0 ] || echo "Skipped (see the reason above): ${skipped[*]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
