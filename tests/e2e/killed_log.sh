#!/usr/bin/env bash
# An unattended installation with a log, killed with -9 in the middle (the moment its copy of
# the driver appears in the system folder, before the run is complete): every line the run wrote
# is in the log, whole, and its last line is the step the run had reached, "Installing the Vemo
# Pipe driver". The run is over in a moment, so the kill is tried again until it lands in that
# step (the run's journal still in the folder, without its commit record, shows that it did).
#
#   killed_log.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
family=$6
folder='C:\Program Files\Velmora'

e2e_fresh_prefix "killed-log-$family"
e2e_family_setup "$family"
exe=$(e2e_winpath "$E2E_FAMILY_SETUP")
log=$WINEPREFIX/drive_c/killed.log
target=$(e2e_host_path "$folder")

run() {
    rm -f "$log"
    e2e_launch "$exe" /S "/D=$folder" /COMPONENTS=velmora,pipe '/LOG=C:\killed.log'
}
e2e_kill_in_driver_step "$target" run
caught=$E2E_KILL_ATTEMPT
e2e_log "killed in the driver step at attempt $caught"
cp "$log" "$E2E_DIR/killed-$family.log"
[ -s "$log" ] || fail "the log of the killed run is empty"
[ "$(tail -c 2 "$log" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "the log's last line is cut"
head -1 "$log" | grep -q '^Velmora setup log' || fail "the log does not start as a log of ours"
last=$(tail -1 "$log" | tr -d '\r')
[ "$last" = "Installing the Vemo Pipe driver" ] || fail "the log's last line is: $last"
grep -qxF $'Saving the uninstall information\r' "$log" || fail "the log lacks the earlier steps"
e2e_log "the killed run's log ends with its last step: $last"
