#!/bin/sh
# Runs a command with folders of its own, made fresh and removed when it
# ends: a temporary folder (TMPDIR) and a runtime folder (XDG_RUNTIME_DIR)
# for the command and everything it starts. Tests run side by side
# (ctest -j) then never meet in /tmp, nor in one runtime folder with its
# sockets and locks, and a test that looks for what was left in its
# temporary folder sees only its own.
#     with-own-folders.sh CMD ARGS...
# The exit code is the command's.
set -u
[ $# -gt 0 ] || { echo "usage: $0 CMD ARGS..." >&2; exit 2; }

own=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-test.XXXXXX") || exit 1
cleanup() {
    # A test cut off half-way may leave a folder it made read-only.
    chmod -R u+rwX "$own" 2>/dev/null
    rm -rf "$own"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

# Others may enter it: tests run as root hand folders made under TMPDIR to
# the tests' own user (tests/common/testaccount.h). The runtime folder is
# the command's alone, as XDG_RUNTIME_DIR must be.
chmod 755 "$own"
mkdir -m 755 "$own/tmp" && mkdir -m 700 "$own/runtime" || exit 1
export TMPDIR="$own/tmp"
export XDG_RUNTIME_DIR="$own/runtime"

status=0
"$@" || status=$?
exit "$status"
