#!/usr/bin/env bash
# run_fuzz.sh TARGET SEEDS FOUND SECONDS MAX_LEN: runs the seeds, then fuzzes for SECONDS; a
# crash, a leak, a time-out or a failed check fails the test and leaves its input in FOUND.
set -euo pipefail
target=$1 seeds=$2 found=$3 seconds=$4 max_len=$5
mkdir -p "$found/corpus"
cd "$found"
exec "$target" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$found/" "$found/corpus" "$seeds"
