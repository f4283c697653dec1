#!/usr/bin/env bash
# The real "_vlunins.exe" under Wine with what the installation shares with the system, against
# installations that the fixture lays down with the setup's own code:
#
#   uninstall_shared_test.sh nt|9x UNINSTALLER FIXTURE OUTPUT_FOLDER
#
#   1. Lists that were there before the installation, empty (the per-user and the machine's
#      uninstall entries, the shared-file counts, the driver descriptions, "Software\Kestrin"
#      in both roots, and on the 95/98/Me family an empty [drivers] section of system.ini),
#      stay after the installation and its uninstall: the machine is as before, to the empty key.
#   2. Installed twice into one folder and uninstalled once, everything goes, the driver too.
#   3. A driver file held open by a program that shares it with nobody cannot be read, so it
#      cannot be told to be the driver: the driver stays whole, file, count and entries, the
#      closing message names it, and the uninstall stays (log, entry, program); run again once
#      the file is free, it leaves the machine as before the installation.
# Screenshots of every window go to OUTPUT_FOLDER.
set -euo pipefail
here=$(dirname "$0")
. "$here/wine-lib.sh"
. "$here/uninstall-lib.sh"
uninstall_script_start "$@"
system_ini="$WINEPREFIX/drive_c/windows/system.ini"
if [ "$family" = nt ]; then driver=vemopipe.dll; else driver=vemopipe.drv; fi
driver_windows="C:\\windows\\system32\\$driver"
driver_unix="$WINEPREFIX/drive_c/windows/system32/$driver"

lists=('HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'
    'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs'
    'HKLM\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc'
    'HKCU\Software\Kestrin' 'HKLM\Software\Kestrin')

install() {
    wine "$fixture" install "$folder_windows" "$@" || fail "the fixture failed"
    cp "$uninstaller" "$folder/_vlunins.exe"
}

# The machine is as before, to the empty key. The start-up of the 95/98/Me family consumes
# the wininit.ini that the finisher used (it stays as wininit.bak), where there was an empty one.
same_machine_exactly() {
    same_machine "$1" "$2" '+ wininit.ini: <no file>'
}

# The product's own keys are gone; the lists the test made stay (the company's key among them).
no_own_keys() {
    no_product_keys 'Software\Kestrin\Velmora'
}

expect_status() {
    [ "$uninstaller_status" = "$1" ] || fail "$2: exit code $uninstaller_status, expected $1"
}

# A [drivers] section with no lines: the profile functions keep the header of a section whose
# last key is removed.
empty_drivers_section() {
    wine reg add 'HKCU\Software\Wine' /f >/dev/null 2>&1 # a session that writes the file
    tr -d '\r' <"$system_ini" 2>/dev/null | grep -qix '\[drivers\]' && return 0
    printf '[drivers]\r\n' >>"$system_ini"
}

# 1. Empty lists that were there before.
next_start
for key in "${lists[@]}"; do
    wine reg add "$key" /f >/dev/null 2>&1 || fail "cannot make $key"
done
[ "$family" = 9x ] && empty_drivers_section
next_start
snapshot "$out/before" exact
if [ "$family" = 9x ]; then
    grep -qx '\[drivers\]' "$out/before/system.ini.txt" || fail "no [drivers] section to keep"
fi
install
run_uninstaller "$program_windows" yes "$out/lists"
expect_status 0 "empty lists"
wait_for_finisher "$folder"
next_start
snapshot "$out/after" exact
same_machine_exactly "$out/before" "$out/after"
no_own_keys
echo "empty lists that were there: kept"

# 2. Installed twice into one folder, uninstalled once.
snapshot "$out/before-twice" exact
install
install
shared=$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' \
    /v "$driver_windows" 2>/dev/null | tr -d '\r' | awk '$2 == "REG_DWORD" { print $3 }')
[ "$((shared))" = 1 ] || fail "the second installation into the folder counts the driver $shared times"
run_uninstaller "$program_windows" yes "$out/twice"
expect_status 0 "installed twice"
wait_for_finisher "$folder"
next_start
[ -e "$driver_unix" ] && fail "the driver survived"
snapshot "$out/after-twice" exact
same_machine_exactly "$out/before-twice" "$out/after-twice"
no_own_keys
echo "installed twice into one folder: everything gone, the driver too"

# 3. The driver file held open, shared with nobody.
snapshot "$out/before-held" exact
install
hold_file "$driver_windows" exclusive
run_uninstaller "$program_windows" yes "$out/unreadable"
expect_status 4 "driver nobody may read"
release_file
next_start
[ -f "$driver_unix" ] || fail "the driver file that could not be read was deleted"
wine reg query 'HKLM\SOFTWARE\Kestrin\Velmora' /v VemoPipe 2>/dev/null | grep -qi "$driver" ||
    fail "VemoPipe went"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' \
    /v "$driver_windows" >/dev/null 2>&1 || fail "the driver's count went"
if [ "$family" = nt ]; then
    wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Drivers32' 2>/dev/null |
        tr -d '\r' | grep -qiE "^ +midi[0-9]* +REG_SZ +$driver\$" || fail "the Drivers32 slot went"
    wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc' \
        /v "$driver" >/dev/null 2>&1 || fail "the driver's description went"
else
    tr -d '\r' <"$system_ini" | grep -qix "MIDIVelmora=$driver" || fail "MIDIVelmora went"
fi
[ -f "$folder/_vlunins.dat" ] || fail "the uninstall information went with the driver kept"
[ -f "$folder/_vlunins.exe" ] || fail "the uninstall program went with the driver kept"
[ "$(registered_uninstaller "$family")" = "$program_windows" ] ||
    fail "the uninstall entry went with the driver kept"
echo "driver file nobody may read: the driver stays whole, and the uninstall with it"

run_uninstaller "$program_windows" yes "$out/unreadable-again"
expect_status 0 "run again once the driver is free"
wait_for_finisher "$folder"
next_start
[ -e "$driver_unix" ] && fail "the driver survived the second run"
snapshot "$out/after-held" exact
same_machine_exactly "$out/before-held" "$out/after-held"
no_own_keys
echo "run again once the file is free: everything gone, the driver too"

# The lists of the first scenario go by hand.
for key in "${lists[@]}"; do
    wine reg delete "$key" /f >/dev/null 2>&1 || true
done
next_start
echo "screenshots in $out"
