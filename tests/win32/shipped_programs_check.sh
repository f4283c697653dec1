#!/usr/bin/env bash
# The shipped setup.exe and _vlunins.exe are byte for byte the ones that SUMS names, when the
# build's toolchain is the one SUMS was written with (else the check is skipped: exit 77).
# Usage: shipped_programs_check.sh SUMS PROGRAM_DIR COMPILER LINKER RESOURCE_COMPILER
set -euo pipefail
sums=$1 dir=$2
declare -A tool=([compiler]=$3 [linker]=$4 [resource-compiler]=$5)

for role in compiler linker resource-compiler; do
    expected=$(sed -n "s/^$role: //p" "$sums")
    actual=$("${tool[$role]}" --version | head -n 1)
    if [ "$actual" != "$expected" ]; then
        echo "SKIP: the $role is '$actual', the sums are of '$expected'"
        exit 77
    fi
done

status=0
while read -r sum name; do
    actual=$(sha256sum "$dir/$name" | cut -d ' ' -f 1)
    if [ "$actual" = "$sum" ]; then
        echo "$name: unchanged"
    else
        echo "$name: $actual, not $sum ($sums)"
        status=1
    fi
done < <(grep -E '^[0-9a-f]{64}  ' "$sums")
exit $status
