#!/usr/bin/env bash
# A second installation that fails over a first one leaves the machine as it found it. After a
# full installation the user changes a Standard module, and a folder stands where the licence
# text, the last file of every selection, must go; the second run through every page then
# fails with "Failed to write ...", returns to the AboutToInstall page, and the user leaves.
# The machine (drive C:, every file's contents and time, the uninstall log, the registry and
# the profile files) equals the one before the second run: the module the run had overwritten
# is back, nothing of the run is left.
#
#   failed_reinstall.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
. "$(dirname "$0")/../win32/uninstall-lib.sh"
e2e_init "$@"
family=$6
folder='C:\Program Files\Velmora'

# Every file of the target folder with its contents and last-write time, beside the snapshot.
# A folder's own time follows every name made or renamed in it, so only its being there counts.
target_facts() {
    local out=$1
    (cd "$target" && find . \( -type d -printf '%y %p\n' \) -o -printf '%y %p %T@\n' |
        LC_ALL=C sort) >"$out/target-times.txt"
    (cd "$target" && find . -type f -exec md5sum {} + | LC_ALL=C sort -k 2) >"$out/target-bytes.txt"
}

e2e_fresh_prefix "failed-reinstall-$family"
e2e_install_full "$family"
e2e_verify_install "$family" "$folder"
target=$(e2e_host_path "$folder")

module="$target/Standard/Oscillators/Saw.vmd"
[ -f "$module" ] || fail "no $module"
printf 'the user changed this module\r\n' >"$module"
touch -d '2003-04-05 06:07:08' "$module"
rm "$target/Velmora License.txt"
mkdir "$target/Velmora License.txt"
snapshot "$E2E_DIR/before"
target_facts "$E2E_DIR/before"

e2e_start_to_customize "$family"
e2e_keys Return
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+n
e2e_wait_page "$E2E_ABOUT"
e2e_keys alt+s
failed="Failed to write $folder\\Velmora License.txt"
e2e_wait_page "text=${failed//\\/\\\\}" 240
e2e_shot failed-to-write
e2e_keys Return
e2e_wait_page "$E2E_ABOUT"
e2e_shot about-to-install-after-failure
e2e_exit_setup

snapshot "$E2E_DIR/after"
target_facts "$E2E_DIR/after"
same_machine "$E2E_DIR/before" "$E2E_DIR/after"
grep -q 'the user changed this module' "$module" || fail "the changed module is lost"
e2e_log "the failed second installation left the machine as it was"
