#!/usr/bin/env bash
# Installed twice into the same folder, uninstalled once. The second installation counts the
# driver a second time in "SharedDLLs" (1 to 2), as every installation of a shared file does;
# the uninstall lowers the count to 1 and therefore leaves the driver where it is, registered
# and on disk, since by the rules of shared files another installation may still need it.
# Everything else of the product goes, as after a single installation.
#
#   uninstall_twice.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"

uninstall_fresh_machine uninstall-twice nt
e2e_install_full nt
e2e_verify_install nt "$UN_FOLDER" 2
uninstall_run nt 0 "Velmora was removed from your computer."
# The driver stays with its entries: the product key under HKEY_LOCAL_MACHINE keeps "VemoPipe"
# for it, so that the uninstall of the other installation finds the driver it counts. The copy
# the second installation left for the next start has replaced the first by then.
uninstall_expect_changes '+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Kestrin\Velmora]
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Kestrin\Velmora] "VemoPipe"="vemopipe.dll"
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Kestrin]
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\Drivers32] "midi"="vemopipe.dll"
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc]
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc] "vemopipe.dll"="Velmora"
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDLLs]
+ hklm-software: [HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\SharedDLLs] "C:\\windows\\system32\\vemopipe.dll"=dword:00000001
+ tree: f ./windows/system32/vemopipe.dll'
system=$WINEPREFIX/drive_c/windows/system32
source=$(awk -F'\t' '$1 == "file" && $4 == "_vemop32.dll" { print $3 }' "$E2E_LISTING")
cmp -s "$system/vemopipe.dll" "$E2E_FILES/$source" || fail "vemopipe.dll is not the driver"
echo "screenshots in $E2E_SHOTS"
