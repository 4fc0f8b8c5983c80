#!/bin/sh
# The signed download: signs the Windows build's saver, and an installer made
# from it with its uninstaller, once, with a throwaway certificate authority
# and code-signing certificate made here (openssl), through the signing
# helper tools/build-windows.sh uses, in a folder of its own (build-windows/
# stays unsigned). Then all three verify against that authority with
# osslsigncode, the uninstaller as the silent install under wine writes it;
# the password is in no command line osslsigncode was given and in no output;
# and build-windows/SHA256SUMS checks.
#     signing.sh BUILD-WINDOWS SIGN-HELPER INSTALLER-SCRIPT VERSION
# Runs in a wine prefix of its own (with-own-prefix.sh), on a display.
set -eu
[ $# -eq 4 ] || { echo "usage: $0 BUILD-WINDOWS SIGN-HELPER INSTALLER-SCRIPT VERSION" >&2; exit 2; }
build=$1 helper=$2 script=$3 version=$4
: "${WINEPREFIX:?}" "${WINE:=wine}" "${WINESERVER:=wineserver}"
fail() { echo "FAIL: $*"; exit 1; }

work=$(pwd)/signing
rm -rf "$work"
mkdir -p "$work/bin"
cd "$work"

# The authority, and the signer's certificate it issues for code signing.
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Blobmere test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Blobmere test signer" 2>/dev/null
printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature" "extendedKeyUsage=codeSigning" \
    >signer.ext
openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out signer.pem -days 2 \
    -extfile signer.ext 2>/dev/null
# A password that shows wherever it leaks.
password="blobmere-test-$(od -An -N8 -tx1 /dev/urandom | tr -d ' \n')"
printf '%s\n' "$password" >password
openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out signer.p12 \
    -passout file:password -name "Blobmere test signer"

# osslsigncode as the build runs it, with each command line it is given
# written down.
real=$(command -v osslsigncode) || fail "osslsigncode is missing: run tools/setup.sh"
cat >bin/osslsigncode <<WRAPPER
#!/bin/sh
printf '%s\n' "\$*" >>"$work/osslsigncode-arguments"
exec "$real" "\$@"
WRAPPER
chmod +x bin/osslsigncode

cp "$build/Blobmere.scr" Blobmere.scr
{
    PATH="$work/bin:$PATH" BLOBMERE_SIGN_PKCS12=$work/signer.p12 BLOBMERE_SIGN_PASSWORD_FILE=$work/password \
        sh "$helper" Blobmere.scr
    PATH="$work/bin:$PATH" BLOBMERE_SIGN_PKCS12=$work/signer.p12 BLOBMERE_SIGN_PASSWORD_FILE=$work/password \
        makensis -V2 -NOCD -INPUTCHARSET UTF8 -DVERSION="$version" -DSCR="$work/Blobmere.scr" \
        -DLICENCES="$build/packaging/win32/licences" -DOUTFILE="$work/setup.exe" -DSIGN="$helper" "$script"
} >output 2>&1 || { cat output; fail "signing failed"; }
cat output
[ "$(grep -c . osslsigncode-arguments)" -eq 3 ] || fail "osslsigncode signed $(grep -c . osslsigncode-arguments) files, not 3"

verify() {
    "$real" verify -CAfile ca.pem -in "$1" >verify.log 2>&1 || { cat verify.log; fail "$2 does not verify"; }
    grep -q "Signature verification: ok" verify.log || { cat verify.log; fail "$2: no verified signature"; }
    echo "verified: $2"
}
verify Blobmere.scr "the saver"
verify setup.exe "the installer"
# The build's own saver is unsigned: what verifies here was signed here.
! "$real" verify -CAfile ca.pem -in "$build/Blobmere.scr" >/dev/null 2>&1 || fail "build-windows/Blobmere.scr is signed"

"$WINE" "$work/setup.exe" /S || fail "the silent install failed"
"$WINESERVER" -w
installed="$WINEPREFIX/drive_c/Program Files/Blobmere/Uninstall.exe"
[ -f "$installed" ] || fail "no installed uninstaller"
verify "$installed" "the installed uninstaller"
cmp -s Blobmere.scr "$WINEPREFIX/drive_c/windows/system32/Blobmere.scr" || fail "the installed saver is not the signed one"

for where in output osslsigncode-arguments verify.log; do
    ! grep -qF "$password" "$where" || fail "the password is in $where"
done
grep -q -- "-readpass $work/password" osslsigncode-arguments || fail "osslsigncode was not given the password file"

(cd "$build" && sha256sum -c SHA256SUMS) || fail "build-windows/SHA256SUMS does not check"
for file in Blobmere.scr "Blobmere-$version-setup.exe"; do
    grep -q "  $file\$" "$build/SHA256SUMS" || fail "SHA256SUMS has no line for $file"
done
echo "PASS"
