#!/usr/bin/env bash
# Back and forth through every page: each page comes back as it was left (a box unchecked on
# Customize stays unchecked, AboutToInstall shows it), then Exit on AboutToInstall.
#
#   back_and_forth.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"

e2e_fresh_prefix back-and-forth
e2e_start nt
e2e_wait_page "$E2E_WELCOME"
e2e_keys Return
e2e_wait_page "$E2E_LICENSE"
e2e_keys alt+b
e2e_wait_page "$E2E_WELCOME"
e2e_click 1 # "&Proceed": no check asks anything the second time
e2e_wait_page "$E2E_LICENSE"
e2e_keys alt+a
e2e_wait_page "$E2E_CUSTOMIZE"
total=$(e2e_text 200)
e2e_click 104 # Examples off
e2e_wait_page "id=104 class=Button"
e2e_wait_page "$E2E_CUSTOMIZE"
e2e_expect_field 104 checked 0
[ "$(e2e_text 200)" != "$total" ] || fail "the total stays '$total' without the examples"
e2e_shot customize-without-examples
e2e_keys alt+b
e2e_wait_page "$E2E_LICENSE"
e2e_keys alt+a
e2e_wait_page "$E2E_CUSTOMIZE"
e2e_expect_field 104 checked 0
e2e_expect_field 105 checked 1
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+b
e2e_wait_page "$E2E_CUSTOMIZE"
e2e_expect_field 104 checked 0
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_expect_text 104 "Don't install"
e2e_expect_text 100 Install
e2e_keys alt+b
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_expect_text 104 "Don't install"
e2e_shot about-to-install-without-examples
e2e_exit_setup
e2e_verify_nothing_installed
