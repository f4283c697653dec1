#!/usr/bin/env bash
# setup.exe carries every dialog template and both icon groups.
set -euo pipefail
exe=$1
listing=$(i686-w64-mingw32-windres -i "$exe" -O rc 2>/dev/null)
for name in WELCOME LICENSE CUSTOMIZE DIRECTORY ABOUTTOINSTALL INSTALLING INITSETUP NOFPU \
    NEEDADMIN ASKRESTART; do
    grep -q "^\"$name\" DIALOG " <<<"$listing" || { echo "FAIL: no template $name" >&2; exit 1; }
done
for name in AAA VL; do
    grep -q "^\"$name\" 14 " <<<"$listing" || { echo "FAIL: no icon group $name" >&2; exit 1; }
done
echo "setup.exe carries the ten templates and the icon groups AAA and VL"
