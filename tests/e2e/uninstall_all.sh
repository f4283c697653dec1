#!/usr/bin/env bash
# The whole installation made by setup.exe, uninstalled from the system's uninstall entry and
# answered Yes: after the next start the machine is the one before the installation, to the
# last file, key, value and profile line.
#
#   uninstall_all.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6

uninstall_fresh_machine "uninstall-all-$family" "$family"
uninstall_run "$family" 0 "Velmora was removed from your computer."
uninstall_expect_changes ""
echo "screenshots in $E2E_SHOTS"
