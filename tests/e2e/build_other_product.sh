#!/usr/bin/env bash
# The setup of another product, built as its team would build it: this source tree configured
# for Win32 with the product's manifest, in a build folder of its own, and setup.exe built (again
# only what changed since the last run).
#
#   build_other_product.sh SOURCE_DIR BUILD_DIR MANIFEST
set -euo pipefail
source_dir=$1
build=$2
manifest=$3

log=$build.log
{
    cmake -S "$source_dir" -B "$build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchain-i686-mingw.cmake" \
        -DVL_PAYLOAD_MANIFEST="$manifest" &&
        cmake --build "$build" -j 2 --target setup
} >"$log" 2>&1 || {
    cat "$log"
    exit 1
}
echo "built $build/setup.exe from $manifest"
