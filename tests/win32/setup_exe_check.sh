#!/usr/bin/env bash
# setup.exe is a 32-bit GUI program that imports only system DLLs, its sections aligned on pages
# in the file so that the loader maps them (and the packages) from it.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
exe=$1

file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || fail "not a PE32 i386 GUI program: $(file "$exe")"
allowed='^(kernel32|user32|gdi32|advapi32|shell32|ole32|comctl32|msvcrt)\.dll$'
imports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z')
for dll in $imports; do
    [[ $dll =~ $allowed ]] || fail "setup.exe imports $dll"
done
alignment=$(i686-w64-mingw32-objdump -p "$exe" | awk '$1 == "FileAlignment" { print $2 }')
[ "$alignment" = 00001000 ] || fail "file alignment $alignment, not 4096"
echo "imports: $(echo $imports); file alignment 4096"
