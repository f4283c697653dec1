#!/usr/bin/env bash
# A setup file with one damaged package: "The setup file is corrupt" over the splash, no page,
# no other message, exit code 0 and nothing installed.
#
#   corrupt_setup.sh SETUP PROBE LISTING FILES OUT PACKAGE_FILE
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
package=$6

e2e_fresh_prefix corrupt-setup
damaged=$E2E_DIR/setup.exe
e2e_damaged_setup "$package" "$damaged"

e2e_launch "$damaged"
e2e_wait_page "text=The setup file is corrupt"
e2e_shot corrupt
# Behind the message only the splash.
e2e_windows >"$E2E_DIR/windows.txt"
[ "$(grep -c '^window ' "$E2E_DIR/windows.txt")" = 2 ] || fail "windows: $(cat "$E2E_DIR/windows.txt")"
grep -qF "$E2E_SPLASH" "$E2E_DIR/windows.txt" || fail "the splash is not behind the message"
e2e_keys Return
e2e_wait_exit
e2e_verify_nothing_installed
