#!/usr/bin/env bash
# Installed twice into the same folder, uninstalled once. The folder holds one reference to the
# shared driver however often it was installed into (the second installation finds the driver
# in the earlier log and leaves the count at 1), so its one uninstall gives the last reference
# back: everything goes, the driver with its file, its Drivers32 slot, its description,
# "VemoPipe" and its count, and the copy the second installation left for the next start.
#
#   uninstall_twice.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"

uninstall_fresh_machine uninstall-twice nt
e2e_install_full nt
e2e_verify_install nt "$UN_FOLDER" 1
uninstall_run nt 0 "Velmora was removed from your computer."
uninstall_expect_changes ""
echo "screenshots in $E2E_SHOTS"
