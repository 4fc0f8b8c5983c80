# Sourced by the scripts that build or time things: one at a time on this
# machine, whoever runs them. The lock file is shared by every user: whoever
# comes first makes it, readable by all, and everyone opens it only for
# reading, which is all flock needs (opening another user's file in a sticky
# /tmp for writing fails where protected_regular is set, even for root).
#
# A script that runs several of them at once (tools/test.sh) takes the lock
# for all of them and says so with BLOBMERE_BUILD_LOCK=held: they then take
# it no more, which would wait for that script itself.
take_build_lock() {
    [ "${BLOBMERE_BUILD_LOCK:-}" != held ] || return 0
    local lock="${TMPDIR:-/tmp}/blobmere-build.lock"
    [ -e "$lock" ] || (umask 022 && : >>"$lock") 2>/dev/null || true
    exec 9<"$lock"
    flock 9
}
