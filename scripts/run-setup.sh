#!/usr/bin/env bash
# Builds setup.exe and starts it under Wine, in a prefix of its own under build/run. On a
# desktop the setup opens for the user; without a display it runs on a headless X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

cmake -S . -B build/win32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw.cmake
cmake --build build/win32 --target setup

export WINEPREFIX=$PWD/build/run/prefix WINEARCH=win32 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p build/run
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    [ -d "$WINEPREFIX" ] || wineboot -i
    echo "Starting build/win32/setup.exe"
    status=0
    wine build/win32/setup.exe || status=$?
else
    Xvfb :77 -screen 0 640x480x24 -nolisten tcp >build/run/xvfb.log 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null || true' EXIT
    export DISPLAY=:77
    sleep 1
    [ -d "$WINEPREFIX" ] || wineboot -i
    echo "No display: running build/win32/setup.exe on a headless X server"
    status=0
    wine build/win32/setup.exe || status=$?
    wineserver -k || true
fi
echo "setup.exe ended with exit code $status"
