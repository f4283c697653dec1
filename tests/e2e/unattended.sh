#!/usr/bin/env bash
# The setup and the uninstaller as an administrator deploys them, in one family, with no window
# ever mapped on the X server: a bad switch, /? beside /S and a folder the Directory page
# refuses, each refused with 1639 and nothing written, a damaged setup file refused with 1620,
# then "/S /D=C:\Silent /COMPONENTS=velmora,pipe /LOG=C:\s.log" installing what the wizard
# installs for that choice (0 or 3010), its log naming every step, "_vlunins.exe /S /QUIET" and
# "_vlunins.exe /S /?" refused with 1639 and nothing removed, and "_vlunins.exe /S" leaving the
# machine as it was, but for the setup's log.
#
# The usage that /? shows proves first that the watch on the X server sees a mapped window.
#
#   unattended.sh SETUP PROBE LISTING FILES OUT nt|9x PACKAGE_FILE
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6
package=$7

e2e_fresh_prefix "unattended-$family"
setup=$E2E_SETUP damaged=$E2E_DIR/damaged.exe
if [ "$family" = 9x ]; then
    setup=$E2E_DIR/setup-9x.exe damaged=$E2E_DIR/setup-9x-damaged.exe
    cp "$E2E_SETUP" "$setup"
    # Before the snapshot: the names the prefix reports Windows 98 to are part of the machine.
    e2e_report_as_9x setup-9x.exe
    e2e_report_as_9x setup-9x-damaged.exe
    e2e_report_as_9x _vlunins.exe
fi
e2e_damaged_setup "$package" "$damaged"
setup=$(e2e_winpath "$setup") damaged=$(e2e_winpath "$damaged")
snapshot "$E2E_DIR/before" exact

# The X windows mapped now, one id a line; a window of a program shows up here when it maps.
mapped_windows() {
    local id
    for id in $(xwininfo -root -tree 2>/dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
        if xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then echo "$id"; fi
    done | sort
}
# Runs the program (a Windows path) with its arguments, polling the X server until it ends, and
# fails when any window was mapped meanwhile; the whole exit code goes to $code (the probe
# reads it: the Unix side of Wine sees its low 8 bits only).
run_unseen() {
    local before now seen=$E2E_DIR/mapped.txt
    before=$(mapped_windows)
    : >"$seen"
    e2e_launch "$E2E_PROBE" run "$@"
    while e2e_running; do
        now=$(mapped_windows)
        comm -13 <(echo "$before") <(echo "$now") >>"$seen"
        sleep 0.05
    done
    E2E_PID=
    [ "$(cat "$E2E_DIR/setup.status")" = 0 ] || fail "the probe could not run $*"
    code=$(tr -d '\r' <"$E2E_DIR/setup.log" | sed -n 's/^exit //p')
    if [ -s "$seen" ]; then
        screenshot "$E2E_SHOTS/mapped.png" || true
        fail "$* mapped windows: $(sort -u "$seen" | tr '\n' ' ')"
    fi
    e2e_log "$* ended with exit code $code, no window mapped"
}

# The watch sees a window when there is one: /? shows the usage, which OK closes.
before_usage=$(mapped_windows)
e2e_launch "$E2E_PROBE" run "$setup" /?
e2e_wait_page "text=Usage: setup.exe [switches]"
e2e_shot usage
[ -n "$(comm -13 <(echo "$before_usage") <(mapped_windows))" ] || fail "the usage box is not seen mapped"
e2e_keys Return
e2e_wait_exit
grep -qx 'exit 0' <(tr -d '\r' <"$E2E_DIR/setup.log") || fail "/? ended with $(cat "$E2E_DIR/setup.log")"

# A bad switch, the usage asked for beside /S, a folder the Directory page refuses (its name
# ends in a dot): the usage is not shown under /S, and nothing is written, not even the log.
run_unseen "$setup" /S /BOGUS '/LOG=C:\bad.log'
[ "$code" = 1639 ] || fail "a bad switch ended with $code, not 1639"
run_unseen "$setup" /S /? '/LOG=C:\bad.log' /NORESTART
[ "$code" = 1639 ] || fail "/S /? ended with $code, not 1639"
run_unseen "$setup" '/LOG=C:\bad.log' '/D=C:\Velmora.' /S
[ "$code" = 1639 ] || fail "a folder the page refuses ended with $code, not 1639"
snapshot "$E2E_DIR/after-bad-switch" exact
same_machine "$E2E_DIR/before" "$E2E_DIR/after-bad-switch"

# A damaged setup file.
run_unseen "$damaged" /S '/LOG=C:\damaged.log'
[ "$code" = 1620 ] || fail "a damaged setup file ended with $code, not 1620"
grep -qF 'Message: The setup file is corrupt' "$WINEPREFIX/drive_c/damaged.log" ||
    fail "the log does not say the setup file is corrupt: $(cat "$WINEPREFIX/drive_c/damaged.log")"
rm "$WINEPREFIX/drive_c/damaged.log"
e2e_verify_nothing_installed

# The installation: the program (100 to 105), the family's driver, the always-installed files.
run_unseen "$setup" /S '/D=C:\Silent' /COMPONENTS=velmora,pipe '/LOG=C:\s.log'
[ "$code" = 0 ] || [ "$code" = 3010 ] || fail "the installation ended with $code"
driver_package=450
[ "$family" = 9x ] && driver_package=400
E2E_PACKAGES="100 101 102 103 104 105 $driver_package 1000 1001 1002"
e2e_verify_install "$family" 'C:\Silent'
log=$E2E_DIR/s.log
tr -d '\r' <"$WINEPREFIX/drive_c/s.log" >"$log"
cp "$log" "$E2E_SHOTS/s.log"
for step in 'Velmora 2.21 Install, unattended' 'Verifying the setup file' \
    'Target folder: C:\Silent' '    Components: velmora pipe' \
    'Checking the processor, the system drive and the rights' 'Installing' \
    'Creating the folder C:\Silent' 'Saving the uninstall information' 'Registering Velmora' \
    'Creating the Start Menu items' 'Installing the Vemo Pipe driver' "Exit code $code"; do
    grep -qxF -- "$step" "$log" || fail "the log has no line '$step': $(cat "$log")"
done
for id in $E2E_PACKAGES; do
    grep -qE "^Extracting package $id of component [0-6]\$" "$log" ||
        fail "the log names no extraction of package $id"
done
! grep -q '^Extracting package [2356]0' "$log" || fail "the log names packages not chosen"

# The uninstallation, as the uninstall entry's quiet command line has it.
root=HKCU
[ "$family" = 9x ] && root=HKLM
quiet=$(e2e_reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora" \
    QuietUninstallString)
[ "$quiet" = '"C:\Silent\_vlunins.exe" /S' ] || fail "QuietUninstallString is '$quiet'"
# A switch the uninstaller cannot read removes nothing and asks nothing.
run_unseen 'C:\Silent\_vlunins.exe' /S /QUIET
[ "$code" = 1639 ] || fail "the uninstaller's bad switch ended with $code, not 1639"
[ -f "$WINEPREFIX/drive_c/Silent/vl.exe" ] || fail "the uninstaller's bad switch removed vl.exe"
run_unseen 'C:\Silent\_vlunins.exe' /S /?
[ "$code" = 1639 ] || fail "the uninstaller's /S /? ended with $code, not 1639"
[ -f "$WINEPREFIX/drive_c/Silent/vl.exe" ] || fail "the uninstaller's /S /? removed vl.exe"
run_unseen 'C:\Silent\_vlunins.exe' /S
[ "$code" = 0 ] || fail "the uninstaller ended with $code, not 0"
e2e_wait_programs_ended 30
UN_BEFORE=$E2E_DIR/before
uninstall_expect_changes "+ tree: f ./s.log"
echo "screenshots and the log in $E2E_SHOTS"
