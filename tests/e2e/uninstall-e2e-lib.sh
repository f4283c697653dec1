# The uninstaller end to end (sourced by the uninstall_*.sh scenarios, after e2e_init): a
# machine with the full installation made by the real setup.exe, the uninstall started from the
# registered "UninstallString" and answered as a user, and the machine compared with itself
# before the installation.
#
#   uninstall_fresh_machine NAME nt|9x       a prefix of the scenario's own holding the full
#                                            installation into $UN_FOLDER; $UN_BEFORE is the
#                                            snapshot of that machine before the installation
#   uninstall_run nt|9x CODE MESSAGE         the uninstall, answered Yes, ending with the exit
#                                            code CODE after the closing message MESSAGE (as
#                                            the probe prints texts); a restart offer declined;
#                                            the finisher awaited
#   uninstall_expect_changes EXPECTED        after the next start, the machine differs from
#                                            $UN_BEFORE by the changes listed (machine_changes)
#   uninstall_append_log_entry file|folder PATH   one more entry at the end of the log
. "$(dirname "${BASH_SOURCE[0]}")/e2e-lib.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../win32/uninstall-lib.sh"

# The uninstaller's names, once e2e_init has read the product.
uninstall_product_names() {
    UN_FOLDER=$E2E_FOLDER
    UN_PROGRAM=${E2E_PRODUCT[kUninstallerFile]}
    UN_QUESTION="text=Do you want to remove ${E2E_PRODUCT[kName]} and all of its components from your computer?"
}
E2E_ON_INIT+=(uninstall_product_names)
# The closing message's button, as the system labels it (Wine's traditional Chinese says 確定).
UN_OK='(OK|確定)'

# The installed machine of a family is made once per test run, in the folder the tests share
# (under a lock, as the pristine prefix is): a pristine prefix, its snapshot, the full
# installation through every page, and the check of everything the installation left. Every
# scenario uninstalls in a copy of it, so that the scenarios of a family pay for one
# installation.
uninstall_installed_machine() {
    local family=$1 machine=$VL_WINE_SHARED/e2e-installed-$family
    (
        flock 9
        [ -f "$machine/ready" ] && exit 0
        rm -rf "$machine"
        e2e_fresh_prefix "installation-$family"
        if [ "$family" = 9x ]; then
            # The machine reports Windows 98 to the setup and to the uninstaller from the start.
            e2e_report_as_9x setup-9x.exe
            e2e_report_as_9x "$UN_PROGRAM"
        fi
        snapshot "$E2E_DIR/before" exact
        e2e_install_full "$family"
        e2e_verify_install "$family" "$UN_FOLDER"
        wineserver -k # the registry is written into the prefix
        mkdir -p "$machine"
        cp -a --reflink=auto "$WINEPREFIX" "$machine/prefix"
        cp -a "$E2E_DIR/before" "$machine/before"
        touch "$machine/ready"
    ) 9>"$VL_WINE_SHARED/e2e-installed-$family.lock"
}

uninstall_fresh_machine() {
    local name=$1 family=$2
    uninstall_installed_machine "$family"
    UN_BEFORE=$VL_WINE_SHARED/e2e-installed-$family/before
    e2e_fresh_prefix "$name" "$VL_WINE_SHARED/e2e-installed-$family/prefix"
    UN_TARGET=$(e2e_host_path "$UN_FOLDER")
    [ -f "$UN_TARGET/$UN_PROGRAM" ] || fail "the installed machine has no $UN_FOLDER\\$UN_PROGRAM"
}

uninstall_start_menu_folder() {
    e2e_start_menu_folder
}

# The "UninstallString" of the product's uninstall entry under the family's root.
uninstall_registered_program() {
    local root=HKCU
    [ "$1" = 9x ] && root=HKLM
    e2e_reg_value "$root\\${E2E_PRODUCT[kUninstallKey]}" UninstallString
}

uninstall_run() {
    local family=$1 code=$2 message=$3 program front
    program=$(uninstall_registered_program "$family")
    [ "$program" = "$UN_FOLDER\\$UN_PROGRAM" ] || fail "the uninstall entry names '$program'"
    E2E_CAPTION="${E2E_PRODUCT[kName]} ${E2E_PRODUCT[kVersionText]} Uninstall"
    e2e_launch "$program"

    e2e_wait_page "$UN_QUESTION"
    [ "$(e2e_focused_id)" = 1 ] || fail "the question: the focus is on $(e2e_focused_id), not Yes"
    e2e_shot question
    e2e_keys Return

    # The progress dialog is up for a moment only: photographed when the probe catches it.
    local caught=0
    for _ in $(seq 1 600); do
        front=$(e2e_front)
        if [ $caught = 0 ] && grep -qF 'class=msctls_progress32' <<<"$front"; then
            e2e_shot removing 0
            caught=1
        fi
        grep -qE " id=1 class=Button .* text=$UN_OK\$" <<<"$front" && break
        e2e_running || fail "the uninstaller ended without its closing message"
        sleep 0.05
    done
    [ $caught = 1 ] || e2e_log "the progress dialog was too quick for a screenshot"
    e2e_wait_page "re: id=1 class=Button .* text=$UN_OK\$"
    e2e_expect_text 65535 "$message"
    e2e_shot closing
    e2e_keys Return

    # A driver still in use goes at the next start, after the restart was offered: declined.
    for _ in $(seq 1 100); do
        e2e_running || break
        if e2e_front | grep -qF -- "$E2E_RESTART"; then
            e2e_wait_page "$E2E_RESTART"
            e2e_shot restart-offer
            e2e_keys alt+d
            break
        fi
        sleep 0.1
    done
    e2e_wait_exit 30 "$code"
    e2e_wait_programs_ended 30
    [ ! -e "$UN_TARGET/$UN_PROGRAM" ] || fail "the finisher left $UN_FOLDER\\$UN_PROGRAM"
    [ -z "$(uninstall_start_menu_folder)" ] ||
        fail "the Start-menu folder is still there: $(ls "$(uninstall_start_menu_folder)")"
    e2e_log "uninstalled, with exit code $code"
}

uninstall_expect_changes() {
    local expected=$1 actual
    e2e_next_start
    snapshot "$E2E_DIR/after" exact
    actual=$(machine_changes "$UN_BEFORE" "$E2E_DIR/after")
    [ "$actual" = "$expected" ] || fail "the machine differs from the one before the installation:
$(diff <(echo "$expected") <(echo "$actual") | sed -n 's/^</expected:/p; s/^>/found:   /p')"
    e2e_log "the machine is as before the installation${expected:+, but for the expected changes}"
}

uninstall_append_log_entry() {
    local kind=0
    [ "$1" = folder ] && kind=1
    # Header: the signature, the version and the entry count; an entry: its kind, the length
    # of its path and the path, all integers 32-bit little-endian.
    perl -e '
        my ($file, $kind, $path) = @ARGV;
        open(my $log, "+<:raw", $file) or die "cannot open $file\n";
        read($log, my $header, 12) == 12 or die "short log\n";
        my ($signature, $version, $count) = unpack("V l< l<", $header);
        $signature == 0x5749AAE0 && $version == 0 or die "not an uninstall log\n";
        seek($log, 8, 0);
        print $log pack("l<", $count + 1);
        seek($log, 0, 2);
        print $log pack("l< l<", $kind, length $path), $path;
        close($log) or die;
    ' "$UN_TARGET/${E2E_PRODUCT[kUninstallLogFile]}" "$kind" "$2" || fail "cannot add $2 to the log"
}
