#!/usr/bin/env bash
# Builds the checkout's last commit twice, from two clones in two folders of
# different names, one after the other (so at different times, and with
# another umask), and compares what users get byte for byte:
#   deb      the Debian package, with dpkg-buildpackage (dpkg takes
#            SOURCE_DATE_EPOCH from debian/changelog), which makes the source
#            package too (.dsc and .tar.xz, not compared);
#   windows  build-windows/Blobmere.scr and the installer, with
#            tools/build-windows.sh --release-only (SOURCE_DATE_EPOCH from
#            the commit).
# With no argument, both. The first build's packages, binary and source, are
# left in build-deb/ for the package tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
[ $# -gt 0 ] || set -- deb windows
for what in "$@"; do
    case "$what" in deb | windows) ;; *) echo "usage: $0 [deb] [windows]" >&2; exit 2 ;; esac
done
git -C "$top" diff --quiet HEAD -- || echo "note: uncommitted changes are not part of this check" >&2

. "$top/tools/build-lock.sh"
# KEEP=1 keeps the two clones, to look into a difference.
work=$(mktemp -d "${TMPDIR:-/tmp}/blobmere-reproducible.XXXXXX")
[ -n "${KEEP:-}" ] && echo "keeping $work" || trap 'rm -rf "$work"' EXIT
folders=("$work/a/blobmere" "$work/second-build-folder/blobmere")
masks=(022 002)

# build WHAT N: builds clone N's WHAT; prints the files to compare, relative
# to the clone's parent folder.
build() {
    local what=$1 n=$2 clone=${folders[$2]}
    (
        umask "${masks[$n]}"
        cd "$clone"
        case "$what" in
        deb)
            take_build_lock
            dpkg-buildpackage -us -uc -Jauto >"$work/deb-$n.log" 2>&1 \
                || { tail -n 30 "$work/deb-$n.log" >&2; exit 1; }
            cd .. && ls blobmere*.deb
            ;;
        windows)
            tools/build-windows.sh --release-only >"$work/windows-$n.log" 2>&1 \
                || { tail -n 30 "$work/windows-$n.log" >&2; exit 1; }
            cd .. && ls blobmere/build-windows/Blobmere.scr blobmere/build-windows/Blobmere-*-setup.exe
            ;;
        esac
    )
}

status=0
for n in 0 1; do
    mkdir -p "$(dirname "${folders[$n]}")"
    git clone -q --no-hardlinks "$top" "${folders[$n]}"
done
for what in "$@"; do
    start=$SECONDS
    files0=$(build "$what" 0)
    base0=$(dirname "${folders[0]}")
    base1=$(dirname "${folders[1]}")
    files1=$(build "$what" 1)
    if [ "$files0" != "$files1" ]; then
        echo "$what: the builds made different files:" $files0 / $files1
        status=1
        continue
    fi
    for file in $files0; do
        if cmp -s "$base0/$file" "$base1/$file"; then
            echo "$what: $(basename "$file") identical ($(stat -c %s "$base0/$file") bytes)"
        else
            echo "$what: $(basename "$file") DIFFERS"
            status=1
        fi
    done
    echo "$what: two builds in $((SECONDS - start)) s"
    if [ "$what" = deb ]; then
        rm -rf "$top/build-deb"
        mkdir -p "$top/build-deb"
        cp $(for f in $files0; do echo "$(dirname "${folders[0]}")/$f"; done) \
            "$(dirname "${folders[0]}")"/blobmere_*.dsc "$(dirname "${folders[0]}")"/blobmere_*.tar.xz \
            "$top/build-deb/"
    fi
done
exit $status
