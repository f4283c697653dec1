#!/usr/bin/env bash
# Builds everything for Win32 and starts setup.exe under Wine.
#
# On a desktop (a reachable DISPLAY) the setup opens for you, in a prefix of its own under
# build/run/prefix that persists between runs (remove it to start afresh).
#
# Without a display the full installation is played as a new user would play it, on a headless
# X server, in a throwaway prefix (the end-to-end driver of tests/e2e), and a screenshot of every
# page is saved under build/run/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw.cmake
cmake --build build/win32

win32=$PWD/build/win32
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    export WINEPREFIX=$PWD/build/run/prefix WINEARCH=win32 WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    mkdir -p build/run
    [ -d "$WINEPREFIX" ] || wineboot -i
    echo "Starting build/win32/setup.exe"
    status=0
    wine "$win32/setup.exe" || status=$?
    echo "setup.exe ended with exit code $status"
    exit 0
fi

echo "No display: playing a full installation of build/win32/setup.exe on a headless X server"
env_script=tests/win32/wine-env.sh
wine_dir=$PWD/build/run/wine
shots=$PWD/build/run/screenshots
trap '"$env_script" cleanup "$wine_dir" || true' EXIT
"$env_script" setup "$wine_dir"
"$env_script" script "$wine_dir" tests/e2e/full_install.sh "$win32/setup.exe" \
    "$win32/e2e_probe.exe" "$win32/payload/manifest-listing.txt" "$win32/payload/files" \
    "$shots" nt
echo "The installation went through every page and was checked; screenshots of every page:"
ls "$shots"/full-install-nt/*.png
