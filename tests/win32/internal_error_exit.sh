#!/usr/bin/env bash
# A process that hits an internal error shows "Internal error" and ends with exit code 1 once
# the box is answered.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
probe=$1

wine "$probe" &
pid=$!
id=$(wait_window "Internal error" 60) || fail "no Internal error box"
screenshot "$VL_WINE_DIR/internal-error.png"
send_keys "$id" Return
status=0
wait $pid || status=$?
[ "$status" -eq 1 ] || fail "exit code $status, expected 1"
echo "internal error: box shown, exit code 1"
