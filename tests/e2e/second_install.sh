#!/usr/bin/env bash
# A second installation over the first: the first into a folder typed on the Directory page,
# the second finds that folder stored and installs over it. The log names every entry once,
# the files are whole, the driver in use is replaced at the next start, and the driver is
# counted once for the folder.
#
#   second_install.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
folder='C:\Synth\Velmora'

e2e_fresh_prefix second-install
e2e_install_full nt "$folder"
e2e_verify_install nt "$folder" 1

e2e_start_to_customize nt
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_expect_text 100 'C:\\Synth\\Velmora' # the stored folder
e2e_shot directory-stored-folder
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_keys alt+s
e2e_wait_page "$E2E_VISIT" 240
e2e_keys Return
e2e_wait_page "$E2E_RESTART"
e2e_keys alt+d
e2e_wait_exit
# The folder brought the driver before: its reference is counted already.
e2e_verify_install nt "$folder" 1

# The first copy is in use: the new one waits under another name to replace it at the start.
system=$WINEPREFIX/drive_c/windows/system32
cmp -s "$system/vemopi00.dll" "$system/vemopipe.dll" || fail "no second copy vemopi00.dll"
pending=$(wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
    /v PendingFileRenameOperations 2>/dev/null | tr -d '\r')
grep -qi 'vemopi00.dll' <<<"$pending" || fail "no replacement at the next start: $pending"
echo "second installation checked"
