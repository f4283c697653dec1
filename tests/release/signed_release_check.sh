#!/usr/bin/env bash
# What signed_builds.sh made: both programs signed and verified against the throwaway CA (the
# uninstaller as staged, and as the setup installs it: out of package 1000), the signature's
# contents, the release folder and its description, and two clones at different paths giving
# the same bytes.
#
#   signed_release_check.sh WORK VLPACK
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
work=$(realpath "$1") vlpack=$2
keys=$work/keys
a=$work/a/build
b=$work/b/elsewhere/build
commit=$(cat "$work/commit")
# The home page the installed shortcut opens, as the build wrote it from the product's description.
url=$(sed -n 's/^URL=//p' "$a/payload/files/product/Velmora Home Page.url" | tr -d '\r')
check=$work/check
rm -rf "$check"
mkdir -p "$check"

# --- Package 1000 carries the signed uninstaller: extracted as the setup would install it.
"$vlpack" extract "$a/payload/packages/p1000.bin" -C "$check/p1000" ||
    fail "package 1000 does not extract"
cmp -s "$check/p1000/_vlunins.exe" "$a/payload/files/programs/_vlunins.exe" ||
    fail "package 1000 does not hold the staged _vlunins.exe"

# verify_signed FILE: osslsigncode verifies FILE against the CA, and the signature says what
# the build put into it.
signing_time=$(LC_ALL=C date -u -d "@$(git -C "$work/a/src" log -1 --format=%ct)" \
    '+%b %e %H:%M:%S %Y GMT')
verify_signed() {
    local file=$1 log=$check/verify-$(basename "$(dirname "$1")")-$(basename "$1").log
    osslsigncode verify -CAfile "$keys/ca.pem" -in "$file" >"$log" 2>&1 ||
        fail "$file does not verify: $(cat "$log")"
    local expected
    grep -qE "digest algorithm *: *SHA256" "$log" || fail "$file: not SHA-256: $(cat "$log")"
    for expected in "Signature verification: ok" "Text description: Velmora" "URL description: $url" \
                    "Subject: /CN=Velmora Test Publisher" "Signing time: $signing_time"; do
        grep -qF "$expected" "$log" || fail "$file: no '$expected' in: $(cat "$log")"
    done
    echo "verified: $file"
}
verify_signed "$a/setup.exe"
verify_signed "$a/payload/files/programs/_vlunins.exe"
verify_signed "$check/p1000/_vlunins.exe"
verify_signed "$a/dist/setup.exe"
cmp -s "$a/setup.exe" "$a/dist/setup.exe" || fail "dist/setup.exe is not the built setup.exe"

# --- The release's description and checksums.
(cd "$a/dist" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not match dist/"
[ "$(cd "$a/dist" && ls | sort | tr '\n' ' ')" = "SHA256SUMS release.json setup.exe " ] ||
    fail "dist/ holds: $(ls "$a/dist")"
json=$a/dist/release.json
# Every field, read back with CMake's JSON parser.
cat >"$check/json.cmake" <<'CMAKE'
file(READ "${JSON}" json)
string(JSON count LENGTH "${json}")
if(NOT count EQUAL 9)
    message(FATAL_ERROR "${count} fields, not 9")
endif()
foreach(pair "product=Velmora" "version=2.21" "homepage=${URL}" "file=setup.exe" "size=${SIZE}"
             "sha256=${SHA256}" "signed=ON" "commit=${COMMIT}" "dirty=OFF")
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${pair}")
    string(JSON value GET "${json}" ${CMAKE_MATCH_1})
    if(NOT value STREQUAL CMAKE_MATCH_2)
        message(FATAL_ERROR "${CMAKE_MATCH_1} is ${value}, not ${CMAKE_MATCH_2}")
    endif()
endforeach()
foreach(pair "size=NUMBER" "signed=BOOLEAN" "dirty=BOOLEAN" "sha256=STRING")
    string(REGEX MATCH "^([^=]+)=(.*)$" _ "${pair}")
    string(JSON type TYPE "${json}" ${CMAKE_MATCH_1})
    if(NOT type STREQUAL CMAKE_MATCH_2)
        message(FATAL_ERROR "${CMAKE_MATCH_1} is a ${type}, not a ${CMAKE_MATCH_2}")
    endif()
endforeach()
CMAKE
cmake -DJSON="$json" -DURL="$url" -DSIZE="$(stat -c %s "$a/dist/setup.exe")" \
    -DSHA256="$(sha256sum "$a/dist/setup.exe" | cut -d' ' -f1)" -DCOMMIT="$commit" \
    -P "$check/json.cmake" || fail "release.json: $(cat "$json")"
echo "release.json and SHA256SUMS describe dist/setup.exe"

# --- Reproducible: the second clone, at another path, gave the same bytes.
for file in dist/setup.exe dist/SHA256SUMS dist/release.json setup.exe \
            payload/files/programs/_vlunins.exe payload/packages/p1000.bin; do
    cmp "$a/$file" "$b/$file" || fail "$file differs between the two clones"
done
echo "the two clones gave identical signed releases"
