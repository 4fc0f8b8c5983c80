#!/usr/bin/env bash
# Builds the Debian package of the checkout's last commit (or of the commit
# given) as a distribution would, in a minimal Debian 12 chroot that holds only what debian/control's
# Build-Depends name, then runs the package's autopkgtest (debian/tests)
# against that package in another fresh copy of the same chroot. Nothing is
# installed on the machine itself.
#
# The chroot (mmdebstrap --variant=buildd bookworm, from this machine's apt
# sources) is made once into a tarball in $BLOBMERE_CACHE (default
# ~/.cache/blobmere), remade when older than a week; downloaded packages are
# kept beside it. Each run unpacks a fresh copy into a temporary folder.
# Chrooting needs root: run as root, or with sudo that asks no password.
#
# Exit status: 0 built and tested; 1 a step failed (its log's end is shown);
# 77 skipped, after one line "check-cleanroom: skipped: REASON" (the chroot
# cannot be made or entered on this machine).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
commit=${1:-HEAD}
start=$SECONDS

skip() {
    echo "check-cleanroom: skipped: $*"
    exit 77
}

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo -n true 2>/dev/null || skip "chrooting needs root, and sudo asks for a password"
    sudo="sudo -n"
fi
for tool in mmdebstrap autopkgtest unshare; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (tools/setup.sh installs it)"
done

cache=${BLOBMERE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/blobmere}/cleanroom
tarball=$cache/bookworm-buildd.tar
archives=$cache/archives
mkdir -p "$archives"

work=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-cleanroom.XXXXXX")
# The chroots belong to root; their mounts live in namespaces that end with
# each step, so removing them never reaches the machine's own /dev or /proc.
trap '$sudo rm -rf --one-file-system "$work"' EXIT

# The machine's own apt sources, as mmdebstrap takes them: one file each.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] && grep -q '^[^#[:space:]]' "$file" && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || skip "no apt sources in /etc/apt to make the chroot from"

# chroot_ok FILE: FILE is a whole, readable tarball of a Debian chroot that
# can build packages. Anything else there (a folder, a file cut short, some
# other archive) is not trusted, and the chroot is made again.
chroot_ok() {
    [ -f "$1" ] || return 1
    local listing
    listing=$(tar --list --file "$1" 2>/dev/null) || return 1
    for member in ./etc/debian_version ./usr/bin/apt-get ./usr/bin/dpkg-buildpackage; do
        grep -qxF "$member" <<<"$listing" || return 1
    done
}

if [ -n "$(find "$tarball" -mtime -7 2>/dev/null)" ] && ! chroot_ok "$tarball"; then
    echo "check-cleanroom: $tarball is not a readable chroot tarball; making it again"
    $sudo rm -rf "$tarball"
fi
if [ -z "$(find "$tarball" -mtime -7 2>/dev/null)" ]; then
    echo "check-cleanroom: making the chroot $tarball"
    # mmdebstrap chooses what to make from the name's ending: the new
    # tarball's name must end in .tar, or it makes a folder.
    fresh=$cache/bookworm-buildd.new.tar
    $sudo rm -rf "$fresh"
    if $sudo mmdebstrap --variant=buildd --mode=root --include=ca-certificates \
            bookworm "$fresh" "${sources[@]}" >"$work/mmdebstrap.log" 2>&1 \
            && chroot_ok "$fresh"; then
        $sudo rm -rf "$tarball"
        $sudo mv "$fresh" "$tarball"
    else
        $sudo rm -rf "$fresh"
        reason="mmdebstrap cannot make the chroot: $(grep -E '^E:' "$work/mmdebstrap.log" | tail -n 1)"
        [ "$reason" != "mmdebstrap cannot make the chroot: " ] \
            || reason="mmdebstrap made no readable chroot tarball (see its log's end: $(tail -n 1 "$work/mmdebstrap.log"))"
        chroot_ok "$tarball" || skip "$reason"
        echo "check-cleanroom: $reason; using the older one"
    fi
fi

# unpack ROOT: a fresh copy of the chroot in ROOT.
unpack() {
    mkdir -p "$1"
    $sudo tar --extract --file "$tarball" --directory "$1" --exclude=./dev/*
    $sudo cp /etc/resolv.conf "$1/etc/resolv.conf"
}

# in_chroot ROOT LOG COMMAND...: runs COMMAND as root in its own mount and
# process namespaces (so every process it starts ends with it), with ROOT's
# /proc, /dev and package cache mounted, in a plain environment: nothing of
# the caller's (a TMPDIR, say) leaks into the chroot. If it fails, shows
# LOG's first error lines and its end, and keeps LOG in the cache folder.
in_chroot() {
    local root=$1 log=$2
    shift 2
    $sudo unshare --mount --pid --fork --kill-child -- sh -c '
        root=$1 archives=$2
        shift 2
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount --bind "$archives" "$root/var/cache/apt/archives"
        exec env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"' \
        sh "$root" "$archives" "$@" >"$log" 2>&1 \
        || {
            cp "$log" "$cache/"
            echo "--- first errors in $cache/$(basename "$log")"
            grep -m 5 -E 'CMake Error|^E: |error:' "$log" || true
            echo "--- its end"
            tail -n 15 "$log"
            return 1
        }
}

# The build: the sources as git archive gives them, the Build-Depends alone.
unpack "$work/build"
[ "$commit" != HEAD ] || git -C "$top" diff --quiet HEAD -- \
    || echo "note: uncommitted changes are not part of this check" >&2
$sudo mkdir -p "$work/build/build/blobmere"
git -C "$top" archive "$commit" | $sudo tar --extract --directory "$work/build/build/blobmere"
. "$top/tools/build-lock.sh"
take_build_lock
step=$SECONDS
if ! in_chroot "$work/build" "$work/build.log" chroot "$work/build" sh -ec '
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        cd /build/blobmere
        apt-get build-dep -y -qq --no-install-recommends ./
        dpkg-buildpackage -b -us -uc -Jauto'; then
    echo "check-cleanroom: FAILED: the package does not build from its Build-Depends"
    exit 1
fi
echo "check-cleanroom: built $(cd "$work/build/build" && ls blobmere_*.deb) in $((SECONDS - step)) s"

# The autopkgtest of that package, in another fresh copy, which autopkgtest
# drives through its chroot runner.
unpack "$work/test"
mkdir -p "$work/source"
git -C "$top" archive "$commit" | tar --extract --directory "$work/source"
step=$SECONDS
if ! in_chroot "$work/test" "$work/autopkgtest.log" \
        autopkgtest --setup-commands='apt-get update -qq' \
        --no-built-binaries "$work"/build/build/blobmere_*.deb "$work/source/" \
        -- chroot "$work/test"; then
    echo "check-cleanroom: FAILED: the autopkgtest"
    exit 1
fi
grep -E '^saver +(PASS|FAIL|SKIP)' "$work/autopkgtest.log" | sed 's/^/check-cleanroom: autopkgtest /'
echo "check-cleanroom: autopkgtest in $((SECONDS - step)) s; whole check $((SECONDS - start)) s"
