#!/usr/bin/env bash
# Installs what is missing, builds the saver for Linux and for Windows (the
# first time on a machine, Qt for Windows too: about 40 minutes), and runs
# every test on virtual X servers: the Linux build's, which run the Windows
# saver under wine as well, then the Windows build's own, under wine.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build-windows.sh"
"$top/tools/build.sh"
status=0
(cd "$top/build" && "$top/tools/with-xvfb.sh" ctest --output-on-failure --timeout 600) || status=1
(cd "$top/build-windows" && "$top/tools/with-xvfb.sh" ctest --output-on-failure --timeout 600) || status=1
exit $status
