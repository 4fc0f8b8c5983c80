# Sourced by the scripts that build or time things: one at a time on this
# machine, whoever runs them. The lock file is shared by every user: whoever
# comes first makes it, readable by all, and everyone opens it only for
# reading, which is all flock needs (opening another user's file in a sticky
# /tmp for writing fails where protected_regular is set, even for root).
take_build_lock() {
    local lock="${TMPDIR:-/tmp}/blobmere-build.lock"
    [ -e "$lock" ] || (umask 022 && : >>"$lock") 2>/dev/null || true
    exec 9<"$lock"
    flock 9
}
