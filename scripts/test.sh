#!/usr/bin/env bash
# Builds everything and runs every test: the host tests, then the Win32 tests under Wine.
set -uo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh || exit 1

failed=()
step() {
    local name=$1
    shift
    echo "=== $name"
    "$@" || failed+=("$name")
}

jobs=$(nproc)
# The Wine tests side by side, each in a test bed of its own. A test keeps up to a core busy
# and its Wine processes hold up to about 250 MB: half the cores, at least one, and no more
# than a gigabyte of available memory each, which leaves the page cache room for the copies of
# the prefix; VL_WINE_JOBS says otherwise.
wine_jobs() {
    local count memory_gb
    count=${VL_WINE_JOBS:-$((jobs / 2))}
    memory_gb=$(awk '/^MemAvailable:/ { print int($2 / 1048576) }' /proc/meminfo)
    [ "$count" -le "$memory_gb" ] || count=$memory_gb
    [ "$count" -ge 1 ] || count=1
    echo "$count"
}
step "host build" cmake -S . -B build/host -G Ninja
step "host build" cmake --build build/host -j "$jobs"
step "host tests" ctest --test-dir build/host -V -j 2
# The package reader's fuzz targets, VL_FUZZ_SECONDS (60) each, side by side.
step "fuzz build" cmake -S . -B build/fuzz -G Ninja -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DVL_FUZZ=ON -DVL_FUZZ_SECONDS="${VL_FUZZ_SECONDS:-60}"
step "fuzz build" cmake --build build/fuzz -j "$jobs"
step "fuzz run" ctest --test-dir build/fuzz -j 3 --output-on-failure
step "win32 build" cmake -S . -B build/win32 -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-i686-mingw.cmake
step "win32 build" cmake --build build/win32 -j "$jobs"
step "wine tests" ctest --test-dir build/win32 --output-on-failure -j "$(wine_jobs)"

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAILED: ${failed[*]}"
    exit 1
fi
echo "All builds and tests passed."
