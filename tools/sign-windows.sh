#!/bin/sh
# Signs a Windows executable in place with Authenticode (osslsigncode), when
# a certificate is given; does nothing otherwise, so that builds without one
# stay unsigned and byte for byte reproducible. tools/build-windows.sh's
# saver and installer, and the installer's uninstaller before the installer
# packs it (NSIS's !uninstfinalize), are signed through it:
#
#   BLOBMERE_SIGN_PKCS12          the PKCS#12 file (.p12, .pfx) holding the
#                                 code-signing certificate, its key and chain
#   BLOBMERE_SIGN_PASSWORD_FILE   a file whose first line is its password
#   BLOBMERE_SIGN_TIMESTAMP       optional: an RFC 3161 timestamp server's URL,
#                                 so that the signature outlives the certificate
#
#     sign-windows.sh FILE
#
# The password is read by osslsigncode from its file (-readpass): it is in
# no command line, no environment and no output.
set -eu
[ $# -eq 1 ] || { echo "usage: $0 FILE" >&2; exit 2; }
file=$1
[ -n "${BLOBMERE_SIGN_PKCS12:-}" ] || exit 0
if [ -z "${BLOBMERE_SIGN_PASSWORD_FILE:-}" ] || [ ! -r "$BLOBMERE_SIGN_PASSWORD_FILE" ]; then
    echo "$0: BLOBMERE_SIGN_PKCS12 is set: BLOBMERE_SIGN_PASSWORD_FILE must name a readable file" >&2
    exit 1
fi
[ -r "$BLOBMERE_SIGN_PKCS12" ] || { echo "$0: cannot read $BLOBMERE_SIGN_PKCS12" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "$0: osslsigncode is missing (run tools/setup.sh)" >&2; exit 1; }

signed="$file.signed"
rm -f "$signed"
set -- sign -pkcs12 "$BLOBMERE_SIGN_PKCS12" -readpass "$BLOBMERE_SIGN_PASSWORD_FILE" -h sha256 \
    -n Blobmere
if [ -n "${BLOBMERE_SIGN_TIMESTAMP:-}" ]; then
    set -- "$@" -ts "$BLOBMERE_SIGN_TIMESTAMP"
fi
if ! osslsigncode "$@" -in "$file" -out "$signed" >/dev/null; then
    rm -f "$signed"
    echo "$0: could not sign $file" >&2
    exit 1
fi
mv -f "$signed" "$file"
echo "signed $(basename "$file")"
