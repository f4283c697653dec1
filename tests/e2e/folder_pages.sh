#!/usr/bin/env bash
# What the pages show of the target folder. A drive that is not there measures "0 K" and Next
# refuses it with its own message, the page as it was. A folder too long for its line is shown
# on AboutToInstall and in the Installing dialog on one line, "..." in its middle and its own
# name in view, and the installation goes there. SETUP is the held copy (setup_paced), so that
# the Installing dialog can be read.
#
#   folder_pages.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
folder='C:\Program Files\Audio Software\Synthesizers\Velmora Modular'
escaped=${folder//\\/\\\\} # as the probe prints texts

e2e_fresh_prefix folder-pages
e2e_start_to_customize nt
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_click 100
e2e_keys End shift+Home BackSpace
e2e_type 'Q:\Velmora'
e2e_wait_page "text=Available on Q:"
e2e_expect_text 201 "0 K"
e2e_shot missing-drive
e2e_keys Return # the default button, "&Next >"
e2e_wait_page "text=The drive Q: is not available.\\nPlease choose another folder."
e2e_shot drive-not-available
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_expect_text 100 'Q:\\Velmora'
e2e_expect_text 200 "Available on Q:"
e2e_expect_text 201 "0 K"
e2e_exit_setup
e2e_verify_nothing_installed

about_line() {
    local shown
    shown=$(e2e_text 200)
    case $shown in
    "Install to: C:\\\\Program Files\\\\"*"...\\\\Velmora Modular") ;;
    *) fail "AboutToInstall shows '$shown', not the folder with its name at the end" ;;
    esac
}
installing_line() {
    e2e_wait_page 're:control id=101 .* text=to ' 60
    local shown
    shown=$(e2e_text 101)
    e2e_log "Installing: $shown"
    case $shown in
    "to C:\\\\Program Files\\\\"*"...\\\\"*"\\\\") ;;
    *) fail "the Installing dialog shows '$shown', not a fitted folder of the installation" ;;
    esac
    # What follows "..." is the name of a folder that the installation fills.
    local name=${shown##*...\\\\}
    name=${name%\\\\}
    [ "$name" = "Velmora Modular" ] ||
        [ -n "$(find "$(e2e_host_path "$folder")" -type d -name "$name")" ] ||
        fail "no folder '$name' under $folder"
}
E2E_ON_ABOUT=about_line E2E_ON_INSTALLING=installing_line e2e_install_full nt "$folder"
e2e_verify_install nt "$folder"
e2e_log "the folder pages showed $escaped as it is"
