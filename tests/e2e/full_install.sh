#!/usr/bin/env bash
# A whole installation as a new user makes it, in a fresh prefix of one family, then everything
# it left checked; a screenshot of every page.
#
#   full_install.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
family=$6

e2e_fresh_prefix "full-install-$family"
e2e_install_full "$family"
e2e_verify_install "$family" 'C:\Program Files\Velmora'
echo "screenshots in $E2E_SHOTS"
