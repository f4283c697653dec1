#!/usr/bin/env bash
# Lists that the machine had before the installation, empty, stay: the per-user list of
# uninstall entries, the shared-file counts, the driver descriptions, "Software\Kestrin" in both
# roots and, on the 95/98/Me family, an empty [drivers] section of system.ini. Installed with
# setup.exe and uninstalled from the uninstall entry, the machine after the next start is the
# one before the installation, to the empty key and the empty section.
#
#   uninstall_lists.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6

e2e_fresh_prefix "uninstall-lists-$family"
if [ "$family" = 9x ]; then
    e2e_report_as_9x setup-9x.exe
    e2e_report_as_9x _vlunins.exe
fi
for key in 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' \
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc' \
    'HKCU\Software\Kestrin' 'HKLM\Software\Kestrin'; do
    wine reg add "$key" /f >/dev/null 2>&1 || fail "cannot make $key"
done
e2e_next_start # the registry is in the prefix, and system.ini written where Wine keeps it
system_ini=$WINEPREFIX/drive_c/windows/system.ini
if [ "$family" = 9x ] && ! tr -d '\r' <"$system_ini" | grep -qix '\[drivers\]'; then
    printf '[drivers]\r\n' >>"$system_ini"
fi
snapshot "$E2E_DIR/before" exact
UN_BEFORE=$E2E_DIR/before
[ "$family" = nt ] || grep -qx '\[drivers\]' "$UN_BEFORE/system.ini.txt" ||
    fail "no empty [drivers] section to keep"

e2e_install_full "$family"
e2e_verify_install "$family" "$UN_FOLDER"
UN_TARGET=$(e2e_host_path "$UN_FOLDER")
uninstall_run "$family" 0 "Velmora was removed from your computer."
uninstall_expect_changes ""
echo "screenshots in $E2E_SHOTS"
