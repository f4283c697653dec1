#!/usr/bin/env bash
# A build without a key: neither program carries a signature, the uninstaller is packed exactly
# as it was linked, and the release says "signed": false. A release that claims the opposite of
# what the files are is refused, both ways.
#
#   unsigned_build_check.sh WORK LINKED_UNINSTALLER STAGED_UNINSTALLER
#                           RELEASE_ARGUMENTS...
# RELEASE_ARGUMENTS: the -D options of cmake/write-release.cmake for the build, -DSIGNED=OFF.
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
work=$1 linked=$2 staged=$3
source_dir=$(realpath "$(dirname "$0")/../..")
release_script=$source_dir/cmake/write-release.cmake
shift 3
setup=
for argument in "$@"; do
    case $argument in
    -DSETUP=*) setup=${argument#-DSETUP=} ;;
    esac
done
[ -n "$setup" ] || fail "no -DSETUP= among the release's arguments"
rm -rf "$work"
mkdir -p "$work"

# no_signature FILE: osslsigncode finds no signature in FILE.
no_signature() {
    local status=0
    osslsigncode extract-signature -in "$1" -out "$work/signature" >"$work/extract.log" 2>&1 ||
        status=$?
    [ $status -ne 0 ] || fail "$1 carries a signature"
    rm -f "$work/signature"
}
no_signature "$setup"
no_signature "$linked"
cmp "$linked" "$staged" || fail "the uninstaller was not packed as it was linked"

cmake "$@" -DDIST="$work/dist" -DWORK="$work/scratch" -P "$release_script" \
    >"$work/release.log" 2>&1 || fail "release: $(cat "$work/release.log")"
grep -qF "UNSIGNED" "$work/release.log" || fail "the release does not say UNSIGNED: $(cat "$work/release.log")"
cat >"$work/json.cmake" <<'CMAKE'
file(READ "${JSON}" json)
string(JSON signed GET "${json}" signed)
string(JSON type TYPE "${json}" signed)
if(NOT type STREQUAL BOOLEAN OR signed)
    message(FATAL_ERROR "signed is ${signed} (${type})")
endif()
CMAKE
cmake -DJSON="$work/dist/release.json" -P "$work/json.cmake" ||
    fail "release.json: $(cat "$work/dist/release.json")"
cmp -s "$setup" "$work/dist/setup.exe" || fail "dist/setup.exe is not the built setup.exe"
(cd "$work/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match"
echo "the unsigned release says so"

# expect_refused MESSAGE ARGUMENTS...: the release script fails with MESSAGE and writes nothing.
expect_refused() {
    local message=$1 status=0
    shift
    rm -rf "$work/refused"
    cmake "$@" -DDIST="$work/refused" -DWORK="$work/scratch" -P "$release_script" \
        >"$work/refused.log" 2>&1 || status=$?
    [ $status -ne 0 ] || fail "a release was made with $*"
    grep -qF "$message" <(tr -s ' \n' ' ' <"$work/refused.log") ||
        fail "no '$message' in: $(cat "$work/refused.log")"
    [ ! -e "$work/refused" ] || fail "the refused release wrote $work/refused"
}
expect_refused "the build signs, but setup.exe (signed: FALSE)" "$@" -DSIGNED=ON
# A signed copy of the setup, with a throwaway key.
"$source_dir/tests/release/make-keys.sh" "$work/keys"
echo 1700000000 >"$work/time.txt"
VL_SIGN_PASSWORD=$(cat "$work/keys/password") "$source_dir/cmake/sign-program.sh" \
    "$(command -v osslsigncode)" "$work/time.txt" "$setup" "$work/signed-setup.exe" Velmora \
    http://www.kestrin.example/velmora/ - pkcs12 "$work/keys/signer.p12" >/dev/null
expect_refused "the build does not sign, but setup.exe (signed: TRUE)" "$@" \
    -DSETUP="$work/signed-setup.exe"
echo "a release whose files contradict the build's options is refused"
