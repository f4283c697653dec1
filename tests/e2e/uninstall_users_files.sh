#!/usr/bin/env bash
# Files of the user's own in folders of the product, one and two levels down (a patch saved in
# "Library\User", notes beside a skin in "Skins\Graphite"), and what cut-off runs left behind,
# never keep the uninstall from finishing in one run: the wizard's uninstall, or
# "_vlunins.exe /S", ends with exit code 0, the program and its log go, and after the next start
# the machine is the one before the installation but for the user's files and the folders that
# hold them.
#
#   uninstall_users_files.sh SETUP PROBE LISTING FILES OUT nt|9x wizard|silent
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6 mode=$7

uninstall_fresh_machine "uninstall-users-files-$family-$mode" "$family"
[ -d "$UN_TARGET/Library/User" ] && [ -d "$UN_TARGET/Skins/Graphite" ] ||
    fail "the installation has no Library\\User or Skins\\Graphite"
echo "my bass" >"$UN_TARGET/Library/User/My Bass.vmd"
echo "my notes" >"$UN_TARGET/Skins/Graphite/notes.txt"
# What runs cut off leave under names of their own is the installation's, at any depth: the
# log's new file and earlier copy, and files kept aside (numbered with gaps).
cp "$UN_TARGET/_vlunins.dat" "$UN_TARGET/_vlunins.new"
cp "$UN_TARGET/_vlunins.dat" "$UN_TARGET/_vlunins.old"
echo "kept aside" >"$UN_TARGET/_vlk0001.tmp"
echo "kept aside" >"$UN_TARGET/Library/Kestrin/Voices/_vlk0007.tmp"
echo "kept aside" >"$UN_TARGET/Library/User/_VLK00A3.TMP"

if [ "$mode" = wizard ]; then
    uninstall_run "$family" 0 "Velmora was removed from your computer, except for what is named \
below.\\n\\nThese files and folders in the Velmora folder are not part of Velmora. They were \
kept, with the folders that hold them:\\nC:\\\\Program Files\\\\Velmora\\\\Skins\\\\Graphite\
\\\\notes.txt\\nC:\\\\Program Files\\\\Velmora\\\\Library\\\\User\\\\My Bass.vmd"
else
    program=$(registered_uninstaller "$family")
    [ "$program" = "$UN_FOLDER\\_vlunins.exe" ] || fail "the uninstall entry names '$program'"
    e2e_launch "$program" /S
    e2e_wait_exit 60 0
    e2e_wait_programs_ended 30
    [ ! -e "$UN_TARGET/_vlunins.exe" ] || fail "the finisher left $UN_FOLDER\\_vlunins.exe"
fi
uninstall_expect_changes "+ tree: d ./Program Files/Velmora
+ tree: d ./Program Files/Velmora/Library
+ tree: d ./Program Files/Velmora/Library/User
+ tree: d ./Program Files/Velmora/Skins
+ tree: d ./Program Files/Velmora/Skins/Graphite
+ tree: f ./Program Files/Velmora/Library/User/My Bass.vmd
+ tree: f ./Program Files/Velmora/Skins/Graphite/notes.txt"
[ "$(cat "$UN_TARGET/Library/User/My Bass.vmd")" = "my bass" ] &&
    [ "$(cat "$UN_TARGET/Skins/Graphite/notes.txt")" = "my notes" ] ||
    fail "a file of the user's changed"
echo "screenshots in $E2E_SHOTS"
