#!/usr/bin/env bash
# Makes a release: configures and builds the Win32 build in build/release (or the folder after
# -B), then writes its dist/: setup.exe, SHA256SUMS and release.json. CMake options after the
# folder go to the configuration; a key makes a signed release:
#
#   scripts/release.sh                                         an unsigned release
#   scripts/release.sh -DVL_SIGN_PKCS12=/path/to/key.p12       signed (password: VL_SIGN_PASSWORD)
#   scripts/release.sh -B build/other -DVL_SIGN_CERT=chain.pem -DVL_SIGN_KEY=key.pem
#
# A PKCS#12 key without VL_SIGN_PASSWORD in the environment asks for the password on the
# terminal (it is not shown, and goes to the build only through the environment).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build/release
if [ "${1:-}" = -B ]; then
    [ $# -ge 2 ] || { echo "usage: scripts/release.sh [-B FOLDER] [CMAKE_OPTIONS...]" >&2; exit 2; }
    build=$2
    shift 2
fi

for option in "$@"; do
    case $option in
    -DVL_SIGN_PASSWORD=*)
        echo "error: the password goes in the environment variable VL_SIGN_PASSWORD, never on the command line" >&2
        exit 2
        ;;
    -DVL_SIGN_PKCS12=?*)
        if [ -z "${VL_SIGN_PASSWORD+set}" ] && [ -t 0 ]; then
            read -r -s -p "Password of ${option#-DVL_SIGN_PKCS12=}: " VL_SIGN_PASSWORD
            echo
            export VL_SIGN_PASSWORD
        fi
        ;;
    esac
done

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw.cmake "$@"
cmake --build "$build" -j "$(nproc)" --target release
echo "Release in $build/dist:"
cat "$build/dist/SHA256SUMS"
