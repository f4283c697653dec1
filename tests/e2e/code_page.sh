#!/usr/bin/env bash
# The setup and the uninstaller on Japanese Windows (the ANSI code page 932) or on traditional
# Chinese Windows (950), where the second byte of 表 (cp932 95 5C) and of 功 (cp950 A5 5C) is
# the byte of '\': "/S /D=" into a folder whose last name ends in such a character, then into
# one with it as a whole name in the middle, each installation checked as every one is (files,
# times, log, registry, shortcuts, driver), then "_vlunins.exe /S" as the uninstall entry names
# it, leaving the machine as it was before, but for the parent folders the setup made above the
# installation folder.
#
#   code_page.sh SETUP PROBE LISTING FILES OUT nt|9x ja_JP|zh_TW
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6
case $7 in
ja_JP) code_page=CP932 ending='C:\予定表' middle='表' ;;
zh_TW) code_page=CP950 ending='C:\音樂\成功' middle='功' ;;
*) fail "no folders for the locale $7" ;;
esac

e2e_locale "$7" "$code_page"
e2e_fresh_prefix "code-page-$7-$family"
e2e_family_setup "$family"
setup=$E2E_FAMILY_SETUP
[ "$family" = 9x ] && e2e_report_as_9x _vlunins.exe
setup=$(e2e_winpath "$setup")
snapshot "$E2E_DIR/before" exact
UN_BEFORE=$E2E_DIR/before
root=HKCU
[ "$family" = 9x ] && root=HKLM

# Runs the program (a Windows path) through the probe and puts its whole exit code in $code.
run_program() {
    e2e_launch "$E2E_PROBE" run "$@"
    e2e_wait_exit 120
    code=$(from_code_page <"$E2E_DIR/setup.log" | tr -d '\r' | sed -n 's/^exit //p')
}

# install_and_remove FOLDER CHANGES: the machine differs from the one before by CHANGES after
# the uninstallation.
install_and_remove() {
    local folder=$1 changes=$2 quiet
    run_program "$setup" /S "/D=$folder" /COMPONENTS=0,1,2,3,4,5
    [ "$code" = 0 ] || [ "$code" = 3010 ] || fail "the installation into $folder ended with $code"
    e2e_verify_install "$family" "$folder"
    quiet=$(e2e_reg_value "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora" \
        QuietUninstallString)
    [ "$quiet" = "\"$folder\\_vlunins.exe\" /S" ] || fail "QuietUninstallString is '$quiet'"
    run_program "$folder\\_vlunins.exe" /S
    [ "$code" = 0 ] || fail "the uninstaller in $folder ended with $code, not 0"
    e2e_wait_programs_ended 30
    uninstall_expect_changes "$changes"
}

parents=""
[ "$7" = zh_TW ] && parents="+ tree: d ./音樂"
install_and_remove "$ending" "$parents"
# What the first installation made above its folder stays too.
install_and_remove "C:\\Apps\\$middle\\Velmora" "+ tree: d ./Apps
+ tree: d ./Apps/$middle${parents:+
$parents}"
echo "screenshots and the logs in $E2E_SHOTS"
