#!/usr/bin/env bash
# A signed setup.exe with one damaged package: the setup refuses it as it refuses an unsigned
# one ("The setup file is corrupt", nothing installed: tests/e2e/corrupt_setup.sh), and
# osslsigncode finds the signature broken, while the undamaged file verifies.
#
#   signed_corrupt_setup.sh CA_FILE SETUP PROBE LISTING FILES OUT PACKAGE_FILE
set -euo pipefail
. "$(dirname "$0")/../win32/wine-lib.sh"
ca=$1
shift
setup=$1

osslsigncode verify -CAfile "$ca" -in "$setup" >/dev/null 2>&1 || fail "$setup does not verify"
"$(dirname "$0")/../e2e/corrupt_setup.sh" "$@"
# The copy that the scenario damaged and started.
damaged=$VL_WINE_DIR/e2e/corrupt-setup/setup.exe
[ -f "$damaged" ] || fail "no damaged copy at $damaged"
cmp -s "$damaged" "$setup" && fail "the copy is not damaged"
status=0
osslsigncode verify -CAfile "$ca" -in "$damaged" >"$damaged.verify.log" 2>&1 || status=$?
[ $status -ne 0 ] || fail "the damaged setup.exe verifies: $(cat "$damaged.verify.log")"
grep -qF "MISMATCH" "$damaged.verify.log" ||
    fail "osslsigncode does not report the digest broken: $(cat "$damaged.verify.log")"
grep -qF "Signature verification: failed" "$damaged.verify.log" ||
    fail "osslsigncode does not report the signature failed: $(cat "$damaged.verify.log")"
echo "the damaged signed setup is refused, and its signature is broken"
