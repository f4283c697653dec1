#!/usr/bin/env bash
# A reinstallation killed in the driver step, right after its copy of the driver appeared in the
# system folder under a free name, leaves that copy recorded in its journal: the next run
# settles it (its log says so) before it installs: the copy it makes for itself takes the name
# that the settle freed, and the system folder holds no other copy (without the settle the
# killed run's copy would stay for good and the new one would take the next name). Or the
# uninstaller comes next: it settles the killed run first, then removes the installation, and
# after the next start the system folder holds no copy of the driver at all. The run is over in
# a moment, so the kill is tried again until it lands in that step. The copy appears only a
# little before the run completes: a kill that comes after its commit record (while it deletes
# the files it kept aside) leaves a journal of a run that is finished, which the next run
# finishes and does not undo; that kill missed the step, and it is tried again.
#
#   killed_driver_step.sh SETUP PROBE LISTING FILES OUT nt|9x setup|uninstall
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
family=$6
next=$7
folder='C:\Program Files\Velmora'

e2e_fresh_prefix "killed-driver-step-$family"
e2e_family_setup "$family"
exe=$E2E_FAMILY_SETUP
[ "$family" = 9x ] && e2e_report_as_9x _vlunins.exe
exe=$(e2e_winpath "$exe")
install() {
    e2e_launch "$exe" /S "/D=$folder" /COMPONENTS=velmora,pipe "$@"
}

install
e2e_wait_exit 120 $((3010 % 256)) # Wine hands on the low 8 bits of the exit code
target=$(e2e_host_path "$folder")

e2e_kill_in_driver_step "$target" install
caught=$E2E_KILL_ATTEMPT
before=$E2E_DRIVERS_BEFORE
journal=$E2E_KILLED_JOURNAL
copy=$(LC_ALL=C comm -13 <(echo "$before") <(e2e_driver_files))
[ -n "$copy" ] || fail "the killed run made no copy of the driver"
# The journal names the copy before it is made: a copy that appeared unrecorded is a fault of
# the setup, one the settle could never find.
recorded=$(sed -n 's/^F c:\\windows\\system32\\//Ip' <<<"$journal" | LC_ALL=C sort)
[ "${recorded,,}" = "${copy,,}" ] ||
    fail "the killed run's journal names the driver copy '$recorded', not $copy: $journal"
e2e_log "killed in the driver step at attempt $caught, its copy: $copy"

# The settle undoes the killed run and removes its copy, and no other.
settle_log_names_the_copy() {
    local log=$1
    grep -qiF "Removing C:\\windows\\system32\\$copy" "$log" ||
        fail "the log does not name the copy"
    [ "$(grep -ciF 'Removing C:\windows\system32\vemopi' "$log")" = 1 ] ||
        fail "the log names other driver copies: $(grep -iF 'system32\vemopi' "$log")"
    grep -qF "The run that was cut off was undone" "$log" ||
        fail "the settle did not undo the killed run"
}

if [ "$next" = uninstall ]; then
    e2e_launch "$folder\\_vlunins.exe" /S '/LOG=C:\settle.log'
    e2e_wait_exit 120 0
    e2e_wait_programs_ended 30
    settle_log_names_the_copy "$WINEPREFIX/drive_c/settle.log"
    e2e_next_start
    [ -z "$(e2e_driver_files)" ] || fail "the system folder still holds $(e2e_driver_files | tr '\n' ' ')"
    [ ! -e "$target" ] || fail "the installation folder stays: $(ls -A "$target")"
    e2e_log "the uninstaller settled the killed run and left no driver copy"
    exit 0
fi

after_kill=$(e2e_driver_files)
install '/LOG=C:\settle.log'
e2e_wait_exit 120 $((3010 % 256))
settle_log_names_the_copy "$WINEPREFIX/drive_c/settle.log"
[ "$(e2e_driver_files)" = "$after_kill" ] ||
    fail "the system folder holds $(e2e_driver_files | tr '\n' ' '), not $(echo "$after_kill" | tr '\n' ' ')"
[ ! -e "$target/_vlunins.jnl" ] || fail "the journal stays"
e2e_log "the settle removed the driver copy of the killed run; the next run's copy took its name"
