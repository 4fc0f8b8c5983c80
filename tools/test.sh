#!/usr/bin/env bash
# Installs what is missing; builds the saver for Windows with its installer
# (the first time on a machine, Qt for Windows too: about 30 minutes on 2
# cores) and for Linux three times, with Qt 6 in build/, with Qt 5.15 in
# build-qt5/ and with Qt 6 under AddressSanitizer and
# UndefinedBehaviorSanitizer in build-asan/, all four through ccache; then
# runs every test of each build on virtual X servers, several at once: the
# Qt 6 build's, which run the Windows saver under wine as well, the Windows
# build's own, under wine, the Qt 5 build's and the sanitized build's. The
# Windows-side tests of a Linux build do not depend on its Qt: the Qt 5 and
# sanitized builds leave them to the Qt 6 one. The sanitized build also
# leaves out the tests labelled "installed", which pack and install the
# saver as users get it (a sanitized saver depends on the sanitizers'
# run-time libraries, which no package of ours should).
#
# Beside the tests, at the lowest priority: the package built in a clean
# Debian 12 chroot from its Build-Depends alone, with its autopkgtest
# (tools/check-cleanroom.sh; skipped, and said so, where no chroot can be
# made; the chroot itself is made while the builds run), and the check that
# two builds of the last commit, compiled from scratch, give the same Debian
# package and Windows saver (tools/check-reproducible.sh), which leaves the
# package in build-deb/ for the package test, run last. The tests labelled
# alone, which need processors with nothing else to do (a saver's CPU time,
# a window within a limit), run beside all this on cores of their own where
# the machine has eight or more, the four builds' other tests side by side
# on the rest; elsewhere they run once the checks are done, with nothing
# else running, and the builds' tests one build after another. Ends with
# how long each phase took.
#
# BLOBMERE_TEST_JOBS: how many tests of one build run at once (3;
# docs/building.md says how it was chosen).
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

# The clean-room chroot takes the network and the disk more than the
# processors: it is made (the first time on a machine, then weekly) while the
# builds run, in a process group of its own that ends with this script.
chroot_log=$(mktemp "${TMPDIR:-/tmp}/blobmere-chroot.XXXXXX")
setsid "$top/tools/check-cleanroom.sh" --chroot-only >"$chroot_log" 2>&1 &
chroot=$!
trap 'kill -- -$chroot 2>/dev/null || true; rm -f "$chroot_log"' EXIT
# A signal ends the script through its exit trap, and so the jobs it started.
trap 'exit 143' TERM
trap 'exit 130' INT

phase build-windows "$top/tools/build-windows.sh"
phase build "$top/tools/build.sh" 6
phase build-qt5 "$top/tools/build.sh" 5 -DBLOBMERE_WIN32_TESTS=OFF
phase build-asan "$top/tools/build.sh" asan

failed=()
skipped=()
wait "$chroot" || true
sed 's/^/  /' "$chroot_log"

# Where the tests run. The tests labelled alone (tools/test-alone.py) need
# processors with nothing else to do. On a machine with cores to spare
# (eight or more) each gets two of its own, as many such tests at once as
# leave four cores or more to everything else, which keeps to those, and at
# most five (beyond that the longest of them bounds the time); elsewhere
# they run one after another once everything else is done.
cpus=()
for range in $(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status | tr , ' '); do
    cpus+=($(seq "${range%-*}" "${range#*-}"))
done
count=0
if [ ${#cpus[@]} -ge 8 ]; then
    count=$(( (${#cpus[@]} - 4) / 2 ))
    [ "$count" -le 5 ] || count=5
fi
slots=()
for ((i = 0; i < count; i++)); do
    slots+=(--cores "${cpus[2 * i]},${cpus[2 * i + 1]}")
done
shared=$(IFS=,; echo "${cpus[*]:2 * count}")
# pin COMMAND...: COMMAND, and all it starts, on the cores the tests labelled
# alone do not have.
pin() { taskset --cpu-list "$shared" "$@"; }

# The checks compile from scratch. They run beside the tests at the lowest
# priority, so that they take the processors only while the tests wait (for
# servers, wine and frames).
# First the package is built and its autopkgtest run in a clean Debian 12
# chroot (a machine that cannot make one skips it, and the summary says so);
# the packages it built serve the reproducibility check as its second
# build, where they were built with the same packages installed as here.
checks_log=$(mktemp "${TMPDIR:-/tmp}/blobmere-checks.XXXXXX")
cleanroom_debs=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-cleanroom-debs.XXXXXX")
checks() {
    local start=$SECONDS status=0
    "$top/tools/check-cleanroom.sh" --keep "$cleanroom_debs" || status=$?
    echo "check-cleanroom: status $status, $((SECONDS - start)) s"
    start=$SECONDS
    status=0
    "$top/tools/check-reproducible.sh" --against-deb "$cleanroom_debs" || status=$?
    echo "check-reproducible: status $status, $((SECONDS - start)) s"
}
# A session of its own is a scheduling group of its own where the kernel
# groups by session (autogroup): its niceness is said there too.
pin setsid nice -n 19 bash -c "echo 19 >/proc/self/autogroup 2>/dev/null
    $(declare -f checks); top='$top' cleanroom_debs='$cleanroom_debs'; checks" >"$checks_log" 2>&1 &
checks=$!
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
alone_log=$(mktemp "${TMPDIR:-/tmp}/blobmere-alone.XXXXXX")
trap 'for pid in "${running[@]}"; do end_tree "$pid"; done
      kill -- -$chroot -$checks 2>/dev/null || true
      rm -rf "$chroot_log" "$checks_log" "$cleanroom_debs" "$alone_log"' EXIT

builds=(build build-windows build-qt5 build-asan)
# run_tests DIR [CTEST OPTION...]: DIR's tests, side by side, on virtual X
# servers, but those labelled alone, and in the sanitized build those
# labelled installed; the log is kept in DIR/ctest.log.
run_tests() {
    local dir=$1 leave=alone
    shift
    [ "$dir" = build-asan ] && leave="$leave|installed"
    (cd "$top/$dir" && pin "$top/tools/with-xvfb.sh" ctest --output-on-failure --timeout 600 \
        --parallel "$jobs" --label-exclude "^($leave)\$" "$@") 2>&1 | tee -a "$top/$dir/ctest.log"
}
# The tests labelled alone, of the Linux builds (the Windows build has
# none); on every core when none are set aside.
run_alone_tests() {
    (cd "$top" && "$top/tools/test-alone.py" "${slots[@]}" build build-qt5 build-asan)
}
# wait_for_checks: waits for the checks; their log, how much longer they
# took than what ran beside them, and their outcome in failed or skipped.
wait_for_checks() {
    local start=$SECONDS
    echo "=== checks (beside the tests)"
    wait "$checks" || true
    cat "$checks_log"
    timings+=("$(printf '%-22s %5d s more' "checks" $((SECONDS - start)))")
    grep -q '^check-cleanroom: status 0,' "$checks_log" \
        || { grep -q '^check-cleanroom: status 77,' "$checks_log" && skipped+=(check-cleanroom); } \
        || failed+=(check-cleanroom)
    grep -q '^check-reproducible: status 0,' "$checks_log" || failed+=(check-reproducible)
}
rm -f "$top"/build*/ctest.log "$top"/build*/ctest-alone.log
# The package test reads the package that the reproducibility check leaves
# in build-deb/: it runs once the checks are done.
package_test=(--exclude-regex '^tst_debpackage$')
jobs=${BLOBMERE_TEST_JOBS:-3}
if [ ${#slots[@]} -gt 0 ]; then
    echo "=== tests: the four builds' side by side on cores $shared, those labelled alone beside them (${slots[*]})"
    start=$SECONDS
    run_alone_tests >"$alone_log" 2>&1 &
    alone=$!
    running=("$alone")
    pids=()
    for dir in "${builds[@]}"; do
        if [ "$dir" = build ]; then
            run_tests "$dir" "${package_test[@]}" >/dev/null &
        else
            run_tests "$dir" >/dev/null &
        fi
        pids+=($!)
        running+=($!)
    done
    for i in "${!builds[@]}"; do
        wait "${pids[$i]}" || failed+=("${builds[$i]}")
    done
    for dir in "${builds[@]}"; do
        echo "--- $dir/"
        cat "$top/$dir/ctest.log"
    done
    timings+=("$(printf '%-22s %5d s' "tests" $((SECONDS - start)))")
    wait "$alone" || failed+=(alone)
    running=()
    echo "--- the tests labelled alone"
    cat "$alone_log"
    timings+=("$(printf '%-22s %5d s' "tests labelled alone" $((SECONDS - start)))")
    wait_for_checks
else
    phase "tests build/" run_tests build "${package_test[@]}" || failed+=(build)
    for dir in build-windows build-qt5 build-asan; do
        phase "tests $dir/" run_tests "$dir" || failed+=("$dir")
    done
    wait_for_checks
    # With nothing else running: a check's package or Windows build beside
    # them, even at the lowest priority, moved a saver's CPU time by a tenth.
    phase "tests labelled alone" run_alone_tests || failed+=(alone)
fi
phase "tests build/ package" run_tests build --tests-regex '^tst_debpackage$' \
    || [[ " ${failed[*]} " == *" build "* ]] || failed+=(build)
summary
[ ${#skipped[@]} -eq 0 ] || echo "Skipped (see the reason above): ${skipped[*]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
