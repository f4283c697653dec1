#!/usr/bin/env bash
# An invalid folder on the Directory page: a network path empties the free-space labels and
# Next refuses it with its message; the page keeps the text; a folder written with slashes is
# valid and reaches AboutToInstall as typed.
#
#   invalid_folder.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"

e2e_fresh_prefix invalid-folder
e2e_start_to_customize nt
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_click 100
e2e_keys End shift+Home BackSpace
e2e_type '\\server\share\Velmora'
e2e_wait_page 'text=\\\\server\\share\\Velmora'
e2e_expect_text 200 ""
e2e_expect_text 201 ""
e2e_shot network-path
e2e_keys Return # the default button, "&Next >"
e2e_wait_page "text=The specified path is invalid."
e2e_shot invalid-path
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_expect_text 100 '\\\\server\\share\\Velmora'
e2e_click 100
e2e_keys End shift+Home BackSpace
e2e_type 'c:/Apps/Velmora'
e2e_wait_page "text=Available on C:"
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_expect_text 200 "Install to: c:/Apps/Velmora"
e2e_exit_setup
e2e_verify_nothing_installed
