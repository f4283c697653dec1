#!/usr/bin/env bash
# The signing options when the Win32 build is configured: every mistake stops the configuration
# with a message that names it, and a password given as a CMake variable never stays in the
# cache.
#
#   configure_test.sh SOURCE_DIR TOOLCHAIN_FILE WORK
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
source_dir=$1 toolchain=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
"$(dirname "$0")/make-keys.sh" "$work/keys"
keys=$work/keys
case_number=0

# expect_refused MESSAGE CMAKE-OPTIONS...: the configuration fails and says MESSAGE.
expect_refused() {
    local message=$1
    shift
    case_number=$((case_number + 1))
    local build=$work/build-$case_number status=0
    cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" "$@" \
        >"$build.log" 2>&1 || status=$?
    [ $status -ne 0 ] || fail "configured with $*"
    grep -qF "$message" <(tr -s ' \n' ' ' <"$build.log") ||
        fail "no '$message' for $*: $(cat "$build.log")"
    echo "refused as it should: $*"
}

expect_refused "name either VL_SIGN_PKCS12 or VL_SIGN_CERT with VL_SIGN_KEY, not both" \
    -DVL_SIGN_PKCS12="$keys/signer.p12" -DVL_SIGN_CERT="$keys/signer.pem" \
    -DVL_SIGN_KEY="$keys/signer.key"
expect_refused "VL_SIGN_CERT and VL_SIGN_KEY go together" -DVL_SIGN_CERT="$keys/signer.pem"
expect_refused "VL_SIGN_CERT and VL_SIGN_KEY go together" -DVL_SIGN_KEY="$keys/signer.key"
expect_refused "Signing: $keys/missing.p12 does not exist" -DVL_SIGN_PKCS12="$keys/missing.p12"
expect_refused "osslsigncode not found ($work/missing/osslsigncode); it is Debian's package osslsigncode" \
    -DVL_SIGN_PKCS12="$keys/signer.p12" -DVL_OSSLSIGNCODE="$work/missing/osslsigncode"
expect_refused "VL_SIGN_TIMESTAMP_URL without a key" -DVL_SIGN_TIMESTAMP_URL=http://timestamp.test/

secret=not-a-place-for-$(openssl rand -hex 8)
expect_refused "read from the environment variable VL_SIGN_PASSWORD when the build runs, never from a CMake variable" \
    -DVL_SIGN_PKCS12="$keys/signer.p12" -DVL_SIGN_PASSWORD="$secret"
if grep -rqF "$secret" "$work/build-$case_number"; then
    fail "the password stayed in the build folder: $(grep -rlF "$secret" "$work/build-$case_number")"
fi
echo "configuration: all checks passed"
