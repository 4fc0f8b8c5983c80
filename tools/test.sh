#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test on a virtual X server.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
"$top/tools/build.sh"
cd "$top/build"
"$top/tools/with-xvfb.sh" ctest --output-on-failure --timeout 600
