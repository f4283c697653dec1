#!/usr/bin/env bash
# What is not the installation's stays: a file of the user's own in an installed folder keeps
# that folder and the installation folder, and a log tampered with names a folder and a file
# outside the installation folder (one by a path through "..") that are left alone and named in
# the closing message. Neither is the installation's: everything of it goes, and the uninstall
# is finished (exit code 0).
#
#   uninstall_kept.sh SETUP PROBE LISTING FILES OUT
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"

uninstall_fresh_machine uninstall-kept nt
echo "my own patch" >"$UN_TARGET/Work/My Patch.ven"
mkdir -p "$WINEPREFIX/drive_c/My Music"
echo "MThd" >"$WINEPREFIX/drive_c/My Music/song.mid"
uninstall_append_log_entry folder 'C:\My Music'
uninstall_append_log_entry file "$UN_FOLDER\\..\\..\\My Music\\song.mid"

# The texts as the probe shows them, with "\n" and "\\" for a line break and a backslash.
left_alone='C:\\Program Files\\Velmora\\..\\..\\My Music\\song.mid\nC:\\My Music'
uninstall_run nt 0 "Velmora was removed from your computer, except for what is named below.\
\\n\\nThese files and folders in the Velmora folder are not part of Velmora. They were kept, \
with the folders that hold them:\\nC:\\\\Program Files\\\\Velmora\\\\Work\\\\My Patch.ven\
\\n\\nThe uninstall information also names these items, which are not part of Velmora. They \
were left alone:\\n$left_alone"
uninstall_expect_changes "+ tree: d ./My Music
+ tree: d ./Program Files/Velmora
+ tree: d ./Program Files/Velmora/Work
+ tree: f ./My Music/song.mid
+ tree: f ./Program Files/Velmora/Work/My Patch.ven"
[ "$(cat "$UN_TARGET/Work/My Patch.ven")" = "my own patch" ] || fail "the user's file changed"
echo "screenshots in $E2E_SHOTS"
