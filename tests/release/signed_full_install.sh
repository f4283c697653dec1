#!/usr/bin/env bash
# The signed setup.exe installs as the unsigned one does (every page, then everything it left
# checked against the signed build's payload), and the uninstaller it installed verifies
# against the throwaway CA.
#
#   signed_full_install.sh CA_FILE SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/../e2e/e2e-lib.sh"
ca=$1
shift
e2e_init "$@"

osslsigncode verify -CAfile "$ca" -in "$E2E_SETUP" >/dev/null 2>&1 ||
    fail "$E2E_SETUP does not verify"
e2e_fresh_prefix signed-full-install
e2e_install_full nt
e2e_verify_install nt 'C:\Program Files\Velmora'
installed=$(e2e_host_path 'C:\Program Files\Velmora\_vlunins.exe')
osslsigncode verify -CAfile "$ca" -in "$installed" >"$E2E_DIR/verify.log" 2>&1 ||
    fail "the installed _vlunins.exe does not verify: $(cat "$E2E_DIR/verify.log")"
grep -qF "Signature verification: ok" "$E2E_DIR/verify.log" ||
    fail "the installed _vlunins.exe: $(cat "$E2E_DIR/verify.log")"
echo "the signed setup installed a signed uninstaller; screenshots in $E2E_SHOTS"
