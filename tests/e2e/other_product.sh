#!/usr/bin/env bash
# Another product's setup, built from its own folder alone (tests/host/other_payload), installed
# and removed in one family as a user and as an administrator do it: through every page and
# from its uninstall entry, then with /S and its uninstaller's /S. Every text and name the
# checks expect comes from that build's description; after each removal the machine is the one
# before the installation.
#
#   other_product.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6
# Every window of the setup and the uninstaller speaks of this product alone.
E2E_FOREIGN_WORDS="Velmora|Kestrin|Vemo Pipe"

e2e_fresh_prefix "other-product-$family"
e2e_family_setup "$family"
# Before the snapshot: the names the prefix reports Windows 98 to are part of the machine.
[ "$family" = nt ] || e2e_report_as_9x "$UN_PROGRAM"
UN_BEFORE=$E2E_DIR/before
UN_TARGET=$(e2e_host_path "$UN_FOLDER")
snapshot "$UN_BEFORE" exact

e2e_install_full "$family"
e2e_verify_install "$family" "$UN_FOLDER"
uninstall_run "$family" 0 "${E2E_PRODUCT[kName]} was removed from your computer."
uninstall_expect_changes ""

# A program started through the probe, which prints its whole exit code (the Unix side of
# Wine sees its low 8 bits only); the code goes to $code.
run_for_code() {
    e2e_launch "$E2E_PROBE" run "$@"
    e2e_wait_exit 120
    code=$(tr -d '\r' <"$E2E_DIR/setup.log" | sed -n 's/^exit //p')
    e2e_log "$* ended with exit code $code"
}

run_for_code "$(e2e_winpath "$E2E_FAMILY_SETUP")" /S
[ "$code" = 0 ] || [ "$code" = 3010 ] || fail "the unattended installation ended with $code"
e2e_verify_install "$family" "$UN_FOLDER"
run_for_code "$UN_FOLDER\\$UN_PROGRAM" /S
[ "$code" = 0 ] || fail "the unattended uninstallation ended with $code, not 0"
e2e_wait_programs_ended 30
uninstall_expect_changes ""
echo "screenshots in $E2E_SHOTS"
