#!/usr/bin/env bash
# Cancel during the installation: Esc asks, No lets the installation go on, Esc and Yes stop it;
# the AboutToInstall page comes back with the choice kept, and the run's files and the target
# folder it made are gone. SETUP is the copy whose installation is held long enough for the keys
# (setup_paced).
#
#   cancel_install.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
cancel_question="text=The Velmora setup is not complete.\\nAre you sure you want to cancel the setup process?"

e2e_fresh_prefix cancel-install
e2e_start_to_customize nt
e2e_click 105 # Skins off
e2e_wait_page "$E2E_CUSTOMIZE"
e2e_expect_field 105 checked 0
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_keys alt+s
e2e_wait_page "$E2E_INSTALLING"
e2e_shot installing
e2e_keys Escape
e2e_wait_page "$cancel_question"
e2e_shot cancel-question
e2e_keys alt+n # No: the installation goes on
e2e_wait_page "$E2E_INSTALLING"
e2e_keys Escape
e2e_wait_page "$cancel_question"
e2e_keys Return # Yes
e2e_wait_page "$E2E_ABOUT"
e2e_expect_text 105 "Don't install"
e2e_expect_text 100 Install
e2e_shot about-to-install-after-cancel
target=$WINEPREFIX/drive_c/Program\ Files/Velmora
[ -z "$(find "$target" -type f 2>/dev/null)" ] || fail "left after the cancel: $(find "$target" -type f)"
# The run made the target folder: it goes with the rest.
[ ! -e "$target" ] || fail "the target folder made by the cancelled run is left"
e2e_exit_setup
[ -z "$(find "$WINEPREFIX/drive_c" -type d -path '*Start Menu/Programs/Velmora')" ] ||
    fail "a Start-menu folder Velmora exists"
! wine reg query 'HKCU\SOFTWARE\Kestrin\Velmora' >/dev/null 2>&1 || fail "the product key exists"
e2e_log "the cancelled installation left no file"
