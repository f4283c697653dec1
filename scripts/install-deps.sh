#!/usr/bin/env bash
# Installs what the builds and the tests need on Debian 12, when it is missing (as root, or
# through sudo).
set -euo pipefail

packages=(
    # host build, tests, tools, benchmarks and fuzzing
    cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
    clang-format libcli11-dev libtomlplusplus-dev zlib1g-dev liblzma-dev gzip xz-utils file time bc
    # Win32 build, and its signatures (osslsigncode, openssl for the tests' throwaway keys)
    g++-mingw-w64-i686-posix binutils-mingw-w64-i686 mingw-w64-tools osslsigncode openssl git
    # zlib for i686, the yardstick of the Win32 decoder benchmark
    libz-mingw-w64-dev
    # Wine test bed, headless
    wine wine32:i386 wine64 xvfb xdotool x11-utils imagemagick
    # the Japanese locale, made by the tests, under which Wine takes the ANSI code page 932
    locales
    # the check of the programs' manifests
    libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "missing packages (${missing[*]}): run as root" >&2; exit 1; }
    as_root=(sudo)
fi

echo "Installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${as_root[@]}" dpkg --add-architecture i386
fi
"${as_root[@]}" apt-get update -q
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
