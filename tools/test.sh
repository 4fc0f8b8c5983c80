#!/usr/bin/env bash
# Installs what is missing, builds the saver for Linux three times, with Qt 6
# in build/, with Qt 5.15 in build-qt5/ and with Qt 6 under AddressSanitizer
# and UndefinedBehaviorSanitizer in build-asan/, and for Windows with its
# installer (the first time on a machine, Qt for Windows too: about 30
# minutes on 2 cores), checks that two builds of the last commit give the same Debian
# package and Windows saver (leaving the package in build-deb/ for the tests),
# builds the package in a clean Debian 12 chroot from its Build-Depends alone
# and runs its autopkgtest there (tools/check-cleanroom.sh; skipped, and said
# so, where no chroot can be made), and runs every test on virtual X servers:
# the Qt 6 build's, which run the Windows saver under wine as well, the
# Windows build's own, under wine, the Qt 5 build's and the sanitized build's.
# The Windows-side tests of a Linux build do not depend on its Qt: the Qt 5
# and sanitized builds leave them to the Qt 6 one. The sanitized build also
# leaves out the tests labelled "installed", which pack and install the saver
# as users get it (a sanitized saver depends on the sanitizers' run-time
# libraries, which no package of ours should).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build-windows.sh"
"$top/tools/build.sh" 6
"$top/tools/build.sh" 5 -DBLOBMERE_WIN32_TESTS=OFF
"$top/tools/build.sh" asan

failed=()
skipped=()
"$top/tools/check-reproducible.sh" || failed+=(check-reproducible)
# The package built and its autopkgtest run in a clean Debian 12 chroot; a
# machine that cannot make one skips it, and the summary says so.
status=0
"$top/tools/check-cleanroom.sh" || status=$?
case $status in
0) ;;
77) skipped+=(check-cleanroom) ;;
*) failed+=(check-cleanroom) ;;
esac
for dir in build build-windows build-qt5 build-asan; do
    echo "=== $dir/"
    leave_out=()
    [ "$dir" = build-asan ] && leave_out=(--label-exclude installed)
    (cd "$top/$dir" && "$top/tools/with-xvfb.sh" ctest --output-on-failure --timeout 600 "${leave_out[@]}") \
        || failed+=("$dir")
done
[ ${#skipped[@]} -eq 0 ] || echo "Skipped (see the reason above): ${skipped[*]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed: ${failed[*]}"
    exit 1
fi
