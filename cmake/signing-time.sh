#!/usr/bin/env bash
# The signing time of a signed build, as a Unix time in FILE: SOURCE_DATE_EPOCH when it is set,
# else the time of the source tree's last commit; never the clock, so that two builds of one
# commit sign alike. FILE keeps its date when the time is the one it holds already, so that the
# programs are signed again only when the time changes.
#
#   signing-time.sh SOURCE_DIR FILE
set -euo pipefail
source_dir=$1 file=$2

if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    time=$SOURCE_DATE_EPOCH
    what="SOURCE_DATE_EPOCH"
elif time=$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null) && [ -n "$time" ]; then
    what="the last commit's time"
else
    echo "error: a signed build takes its signing time from SOURCE_DATE_EPOCH or from the last commit of $source_dir: set SOURCE_DATE_EPOCH (a Unix time) outside a git checkout" >&2
    exit 1
fi
if ! [[ $time =~ ^[0-9]+$ ]]; then
    echo "error: the signing time from $what is not a Unix time: $time" >&2
    exit 1
fi
mkdir -p "$(dirname "$file")"
if [ "$(cat "$file" 2>/dev/null)" != "$time" ]; then
    printf '%s\n' "$time" >"$file.new"
    mv -f "$file.new" "$file"
    echo "Signing time $time ($what)"
fi
