#!/usr/bin/env bash
# Leaving at the first page: "E&xit Setup" with the mouse, the question answered No (the page
# stays), then Esc and Yes; "Installation was not complete" and nothing installed.
#
#   leave_at_welcome.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"

e2e_fresh_prefix leave-at-welcome
e2e_start nt
e2e_wait_page "$E2E_WELCOME"
e2e_click 2 # "E&xit Setup"
e2e_wait_page "$E2E_LEAVE"
e2e_shot leave-question
e2e_keys alt+n # No
e2e_wait_page "$E2E_WELCOME"
e2e_keys Escape
e2e_wait_page "$E2E_LEAVE"
e2e_keys Return # Yes
e2e_wait_page "$E2E_NOT_COMPLETE"
e2e_shot not-complete
e2e_keys Return
e2e_wait_exit
e2e_verify_nothing_installed
