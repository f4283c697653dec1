#!/usr/bin/env bash
# The wizard on Japanese Windows (the ANSI code page 932): a folder typed on the Directory page
# with ソ (83 5C) in a middle name and 表 (95 5C) ending the last, both second bytes that of
# '\'. The folder is too long for the lines of AboutToInstall and of the Installing dialog: they
# show it with "..." and whole characters only (a lead byte before "." is no text of the code
# page, and reading it back fails). The installation is checked as every one is, the uninstaller
# started from the uninstall entry removes it, and the machine is the one before, but for the
# two parent folders the setup made. SETUP is the held copy (setup_paced), so that the
# Installing dialog can be read.
#
# On traditional Chinese Windows (950) the same with 功 (A5 5C) in a middle name and ending the
# last.
#
#   code_page_wizard.sh SETUP PROBE LISTING FILES OUT nt|9x ja_JP|zh_TW
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6
locale=${7:-ja_JP}
case $locale in
ja_JP)
    code_page=CP932 first='音楽ソフトウェア' second='シンセサイザー' last='ヴェルモラ表' ;;
zh_TW)
    code_page=CP950 first='音樂製作與錄音軟體工具集合' second='數位合成器與效果器功能' last='維爾莫拉合成器成功' ;;
*) fail "no folders for the locale $locale" ;;
esac
folder="C:\\Program Files\\$first\\$second\\$last"

e2e_locale "$locale" "$code_page"
e2e_fresh_prefix "code-page-wizard-$locale-$family"
if [ "$family" = 9x ]; then
    # Before the snapshot: the names the prefix reports Windows 98 to are part of the machine.
    e2e_report_as_9x setup-9x.exe
    e2e_report_as_9x _vlunins.exe
fi
snapshot "$E2E_DIR/before" exact
UN_BEFORE=$E2E_DIR/before

about_line() {
    local shown
    shown=$(e2e_text 200)
    e2e_log "AboutToInstall: $shown"
    case $shown in
    "Install to: C:\\\\Program Files\\\\"*"...\\\\$last") ;;
    *) fail "AboutToInstall shows '$shown', not the folder with its name at the end" ;;
    esac
}
installing_line() {
    e2e_wait_page 're:control id=101 .* text=to ' 60
    local shown
    shown=$(e2e_text 101)
    e2e_log "Installing: $shown"
    case $shown in
    "to C:\\\\"*"...\\\\"*"\\\\") ;;
    *) fail "the Installing dialog shows '$shown', not a fitted folder of the installation" ;;
    esac
}
E2E_ON_ABOUT=about_line E2E_ON_INSTALLING=installing_line e2e_install_full "$family" "$folder"
e2e_verify_install "$family" "$folder"

UN_FOLDER=$folder
UN_TARGET=$(e2e_host_path "$folder")
uninstall_run "$family" 0 "Velmora was removed from your computer."
uninstall_expect_changes "+ tree: d ./Program Files/$first
+ tree: d ./Program Files/$first/$second"
echo "screenshots in $E2E_SHOTS"
