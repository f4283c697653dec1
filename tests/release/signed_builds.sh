#!/usr/bin/env bash
# Two signed release builds of the last commit, from two clones at different paths, with one
# throwaway key: WORK/a/build and WORK/b/elsewhere/build, each with its dist/ (the build's
# "release" target). Before that, tree a is built with a wrong password, which must fail at the
# first signature with a clear message and leave no unsigned program behind.
#
#   signed_builds.sh SOURCE_DIR TOOLCHAIN WORK   (TOOLCHAIN: the toolchain file, in the tree)
#
# The clones hold the source tree's last commit, not its uncommitted changes. VL_TEST_JOBS
# (default 6) is the builds' parallelism.
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
source_dir=$(realpath "$1") toolchain=$2 work=$(realpath -m "$3")
jobs=${VL_TEST_JOBS:-6}
rm -rf "$work"
mkdir -p "$work"
"$(dirname "$0")/make-keys.sh" "$work/keys"
keys=$work/keys
password=$(cat "$keys/password")
commit=$(git -C "$source_dir" rev-parse HEAD)
echo "$commit" >"$work/commit"

# clone_and_configure FOLDER: the commit checked out in FOLDER/src, configured in FOLDER/build.
clone_and_configure() {
    local folder=$1
    mkdir -p "$folder"
    git clone --quiet --no-checkout "$source_dir" "$folder/src"
    git -C "$folder/src" -c advice.detachedHead=false checkout --quiet "$commit"
    cmake -S "$folder/src" -B "$folder/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$folder/src/$toolchain" \
        -DVL_SIGN_PKCS12="$keys/signer.p12" >"$folder/configure.log" 2>&1 ||
        fail "configuring $folder: $(cat "$folder/configure.log")"
    grep -qF "Signing: setup.exe and _vlunins.exe, with $keys/signer.p12, no timestamp" \
        "$folder/configure.log" || fail "the configuration does not say it signs: $(cat "$folder/configure.log")"
}

a=$work/a
b=$work/b/elsewhere
clone_and_configure "$a"
clone_and_configure "$b"

# --- A wrong password: the build stops at the uninstaller's signature, says why, and neither
# program is left where the signed one belongs.
status=0
VL_SIGN_PASSWORD=wrong-$password cmake --build "$a/build" -j "$jobs" --target release \
    >"$a/wrong-password.log" 2>&1 || status=$?
[ $status -ne 0 ] || fail "the build with a wrong password succeeded"
grep -qF "error: signing _vlunins.exe failed: osslsigncode did not accept the key, its certificate or its password" \
    "$a/wrong-password.log" || fail "no clear message: $(tail -30 "$a/wrong-password.log")"
grep -qF "$password" "$a/wrong-password.log" && fail "the build showed the password"
[ ! -e "$a/build/payload/files/programs/_vlunins.exe" ] || fail "an unsigned _vlunins.exe was staged"
[ ! -e "$a/build/setup.exe" ] || fail "setup.exe was made without its signature"
[ ! -e "$a/build/dist" ] || fail "a release was written"
echo "a wrong password stopped the build"

# --- The two signed releases.
for folder in "$a" "$b"; do
    VL_SIGN_PASSWORD=$password cmake --build "$folder/build" -j "$jobs" --target release \
        >"$folder/build.log" 2>&1 || fail "building $folder: $(tail -40 "$folder/build.log")"
    grep -qF "$password" "$folder/build.log" && fail "the build showed the password"
    grep -qF "Release of Velmora" "$folder/build.log" || fail "no release in $folder"
    echo "built and released $folder"
done
