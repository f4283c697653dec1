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
# The package's place in the copy: where its first bytes are.
damaged=$E2E_DIR/setup.exe
cp "$E2E_SETUP" "$damaged"
pattern=$(head -c 32 "$package" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /\\x/g')
offsets=$(LC_ALL=C grep -obUaP "\\x$pattern" "$damaged" | cut -d: -f1)
[ "$(wc -w <<<"$offsets")" = 1 ] || fail "the package is not found once in setup.exe: $offsets"
last=$((offsets + $(stat -c %s "$package") - 1))
byte=$(od -An -tu1 -j "$last" -N 1 "$damaged" | tr -d ' ')
printf "\\x$(printf %02x $((byte ^ 0x20)))" | dd of="$damaged" bs=1 seek="$last" conv=notrunc 2>/dev/null
cmp -s "$damaged" "$E2E_SETUP" && fail "the copy was not changed"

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
