#!/usr/bin/env bash
# A reinstallation killed the moment it has made the new Saw.vmd, when the module the user
# changed waits only under a kept name, then a reinstallation that fails: the failing run first
# settles the killed one (its log says so), then fails with "Failed to write ..." (a folder
# stands where the licence text must go) and rolls itself back, and the machine (drive C:, every
# file's contents and time, the registry and the profile files) equals the one before the
# killed run, the user's module included. The killed run goes through the wizard with SETUP, the
# copy whose installation is held long enough to be killed in the middle (setup_paced); the
# others are unattended, which that copy does not hold.
#
#   killed_reinstall.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
. "$(dirname "$0")/../win32/uninstall-lib.sh"
e2e_init "$@"
family=$6
folder='C:\Program Files\Velmora'

e2e_fresh_prefix "killed-reinstall-$family"
e2e_family_setup "$family"
exe=$E2E_FAMILY_SETUP
name=$(basename "$exe")
exe=$(e2e_winpath "$exe")
install() {
    e2e_launch "$exe" /S "/D=$folder" /COMPONENTS=velmora,standard "$@"
}

# Every file of the target folder with its contents and last-write time, beside the snapshot.
target_facts() {
    local out=$1
    (cd "$target" && find . \( -type d -printf '%y %p\n' \) -o -printf '%y %p %T@\n' |
        LC_ALL=C sort) >"$out/target-times.txt"
    (cd "$target" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k 2) >"$out/target-bytes.txt"
}

# The Linux processes of the prefix that run the setup: Wine names a program's process after
# its file (the kernel keeps 15 characters of it).
setup_pids() {
    local process
    for process in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" ||
            continue
        [ "$(cat "$process/comm" 2>/dev/null)" = "${name:0:15}" ] && echo "${process#/proc/}"
    done || true
}

install
e2e_wait_exit 120
target=$(e2e_host_path "$folder")
oscillators="$target/Standard/Oscillators"
module="$oscillators/Saw.vmd"
[ -f "$module" ] || fail "no $module"
printf 'the user changed this module\r\n' >"$module"
touch -d '2003-04-05 06:07:08' "$module"
rm "$target/Velmora License.txt"
mkdir "$target/Velmora License.txt"
snapshot "$E2E_DIR/before"
target_facts "$E2E_DIR/before"

# Killed once the user's module waits aside and the new one has been made.
e2e_start_to_customize "$family"
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_keys alt+s
e2e_wait_page "$E2E_INSTALLING"
pids=$(setup_pids)
[ -n "$pids" ] || fail "the setup's process is not found"
killed=
for _ in $(seq 1 6000); do
    if compgen -G "$oscillators/_vlk*.tmp" >/dev/null && [ -f "$module" ]; then
        kill -9 $pids 2>/dev/null || true
        killed=1
        break
    fi
    e2e_running || break
    sleep 0.01
done
[ -n "$killed" ] || fail "the reinstallation ended before the new Saw.vmd was made"
for _ in $(seq 1 300); do e2e_running || break; sleep 0.1; done
e2e_running && fail "the killed setup still runs"
E2E_PID=
e2e_log "killed the reinstallation while it replaced Saw.vmd"
[ -f "$target/_vlunins.jnl" ] || fail "the killed run left no journal"
! grep -q 'the user changed this module' "$module" || fail "Saw.vmd was not replaced yet"
grep -lq 'the user changed this module' "$oscillators"/_vlk*.tmp ||
    fail "the user's module is not among the kept files"

# The next run settles the killed one, then fails and rolls itself back. Under Wine only the
# low 8 bits of 1603 reach Linux.
install '/LOG=C:\settle.log'
e2e_wait_exit 120 $((1603 % 256))
log=$WINEPREFIX/drive_c/settle.log
grep -qF "Settling the run that was cut off in $folder" "$log" || fail "the log names no settle"
grep -qF "Putting back $folder\\Standard\\Oscillators\\Saw.vmd" "$log" ||
    fail "the log does not say that Saw.vmd was put back"
grep -qF "Failed to write $folder\\Velmora License.txt" "$log" || fail "the run did not fail"
rm "$log"

snapshot "$E2E_DIR/after"
target_facts "$E2E_DIR/after"
same_machine "$E2E_DIR/before" "$E2E_DIR/after"
grep -q 'the user changed this module' "$module" || fail "the changed module is lost"
e2e_log "the killed and the failed reinstallation left the machine as it was before them"
