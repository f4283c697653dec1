#!/usr/bin/env bash
# The real "_vlunins.exe" under Wine, against installations that the fixture lays down with the
# setup's own code:
#
#   uninstall_test.sh nt|9x UNINSTALLER FIXTURE OUTPUT_FOLDER
#
#   1. No keeps the installation as it is.
#   2. Yes removes everything but a file the user put into the installation folder, which stays
#      with its folders; once the user removed that too and the system started again, the
#      drive, the registry and the profile files are as before the installation.
#   3. Started again from what is left, it finds no uninstall information and removes nothing.
#   4. A tampered log that names files and folders outside the installation folder deletes
#      none of them; they are not the installation's, so the uninstall is finished.
#   5. A driver file in use goes at the next start, the family's own way, after the restart
#      was offered and declined.
#   6. A link to a folder and a link to a file at names of the product (Linux symbolic links
#      in the prefix; Wine 8 cannot make junctions) are left alone, and so is what they point
#      to.
#   7. Installed into the drive root C:\, a tampered log that names system files deletes none.
#   8. Started by its 8.3 path, the uninstaller removes everything.
#   9. A file of the product held open goes at the next start; until then it is left, and the
#      kept log lets a second run after the next start finish.
#  10. Installed into a folder typed with a trailing dot (C:\Apps\Velmora.), which the system
#      creates without it, the uninstaller removes everything.
# Screenshots of every window go to OUTPUT_FOLDER.
set -euo pipefail
here=$(dirname "$0")
. "$here/wine-lib.sh"
. "$here/uninstall-lib.sh"
uninstall_script_start "$@"

# The fixture's installation, with the uninstaller where the uninstall entry says.
install() {
    wine "$fixture" install "$folder_windows" "$@" || fail "the fixture failed"
    [ "$(registered_uninstaller "$family")" = "$program_windows" ] ||
        fail "the uninstall entry names '$(registered_uninstaller "$family")'"
    cp "$uninstaller" "$folder/_vlunins.exe"
}

expect_status() {
    [ "$uninstaller_status" = "$1" ] || fail "$2: exit code $uninstaller_status, expected $1"
}

next_start
snapshot "$out/before"

# 1. No.
install
snapshot "$out/installed"
run_uninstaller "$program_windows" no "$out/declined"
expect_status 2 "No"
snapshot "$out/declined"
same_machine "$out/installed" "$out/declined"
echo "No: nothing removed"

# 2. Yes, with a file of the user's in the installation folder.
echo "my patch" >"$folder/Work/mine.vlp"
run_uninstaller "$program_windows" yes "$out/removed"
expect_status 0 "Yes"
wait_for_finisher "$folder"
left=$(cd "$folder" && find . | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = ". ./Work ./Work/mine.vlp " ] || fail "left in the folder: $left"
echo "Yes: only the user's file is left, with its folders"

# 3. Started again from what is left.
cp "$uninstaller" "$folder/_vlunins.exe"
run_uninstaller "$program_windows" yes "$out/again"
expect_status 3 "again"
[ -f "$folder/Work/mine.vlp" ] || fail "the second run removed the user's file"
rm -rf "$folder"
next_start
snapshot "$out/after"
same_machine "$out/before" "$out/after"
no_product_keys
echo "again: nothing removed; the machine is as before the installation"

# 4. A tampered log.
victims=("$WINEPREFIX/drive_c/Program Files/victim.txt"
    "$WINEPREFIX/drive_c/Program Files/Velmora2/victim.txt"
    "$WINEPREFIX/drive_c/Victims/victim.txt"
    "$out/host-victim.txt")
for v in "${victims[@]}"; do
    mkdir -p "$(dirname "$v")"
    echo "keep me" >"$v"
done
mkdir -p "$WINEPREFIX/drive_c/Victims/Empty"
host_victim=$(winepath -w "$out/host-victim.txt")
install --log-file 'C:\Program Files\Velmora\..\victim.txt' \
    --log-file 'C:/Program Files/Velmora/Skins/../../Velmora2/victim.txt' \
    --log-file 'C:\Program Files\Velmora2\victim.txt' \
    --log-file 'c:\victims\VICTIM.TXT' \
    --log-file "$host_victim" \
    --log-folder 'C:\Victims\Empty' \
    --log-folder 'C:\Program Files\Velmora\Skins\..\..\Velmora2' \
    --log-folder 'C:\Victims'
run_uninstaller "$program_windows" yes "$out/tampered"
expect_status 0 "tampered log"
wait_for_finisher "$folder"
for v in "${victims[@]}"; do
    [ "$(cat "$v" 2>/dev/null)" = "keep me" ] || fail "the tampered log deleted $v"
done
[ -d "$WINEPREFIX/drive_c/Victims/Empty" ] || fail "the tampered log removed C:\\Victims\\Empty"
[ -e "$folder" ] && fail "the installation folder is still there"
# Eight entries are more than the message names: the full list is in the temporary folder.
report=$(find "$WINEPREFIX/drive_c" -name 'Velmora uninstall report.txt' | head -n 1)
[ -n "$report" ] || fail "no full report of what was left alone"
for entry in 'c:\victims\VICTIM.TXT' 'C:\Victims\Empty' "$host_victim"; do
    grep -qF "$entry" "$report" || fail "the full report does not name $entry"
done
rm -f "$report"
rm -rf "$WINEPREFIX/drive_c/Victims" "$WINEPREFIX/drive_c/Program Files/Velmora2" "${victims[@]}"
next_start
snapshot "$out/after-tampered"
same_machine "$out/before" "$out/after-tampered"
no_product_keys
echo "tampered log: nothing outside the folder deleted"

# 5. The driver in use.
install
if [ "$family" = nt ]; then driver='C:\windows\system32\vemopipe.dll'; else driver='C:\windows\system32\vemopipe.drv'; fi
hold_file "$driver"
run_uninstaller "$program_windows" yes "$out/in-use"
expect_status 0 "driver in use"
# Three windows: the question, the closing message and the restart offer.
[ -f "$out/in-use-3.png" ] || fail "no restart was offered"
driver_unix=$(winepath -u "$driver")
[ -f "$driver_unix" ] || fail "the driver in use was deleted at once"
if [ "$family" = nt ]; then
    wine reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' \
        /v PendingFileRenameOperations | grep -qi 'vemopipe.dll' ||
        fail "the driver's deletion is not pending"
else
    grep -qix 'NUL=C:\\windows\\system32\\vemopipe.drv' \
        <(tr -d '\r' <"$WINEPREFIX/drive_c/windows/wininit.ini") ||
        fail "wininit.ini does not delete the driver"
fi
release_file
wait_for_finisher "$folder"
next_start
[ -e "$driver_unix" ] && fail "the driver survived the next start"
snapshot "$out/after-in-use"
same_machine "$out/before" "$out/after-in-use"
no_product_keys
echo "driver in use: deleted at the next start"

# 6. Links at the product's names: the folder Skins\Classic and the file vl.hlp.
victims="$WINEPREFIX/drive_c/Victims"
mkdir -p "$victims"
echo "keep me" >"$victims/skin.ini"
echo "keep me" >"$victims/victim.txt"
install --no-driver
rm -rf "$folder/Skins/Classic" "$folder/vl.hlp"
ln -s ../../../Victims "$folder/Skins/Classic"
ln -s ../../Victims/victim.txt "$folder/vl.hlp"
run_uninstaller "$program_windows" yes "$out/links"
expect_status 0 "links"
for v in skin.ini victim.txt; do
    [ "$(cat "$victims/$v" 2>/dev/null)" = "keep me" ] || fail "the uninstaller deleted $v through a link"
done
[ -L "$folder/Skins/Classic" ] && [ -L "$folder/vl.hlp" ] || fail "a link is gone"
[ -e "$folder/vl.exe" ] && fail "vl.exe was not removed"
wait_for_finisher "$folder"
rm -rf "$victims" "$folder"
next_start
snapshot "$out/after-links"
same_machine "$out/before" "$out/after-links"
no_product_keys
echo "links: left alone, and what they point to"

# 7. Into the drive root, with a tampered log naming system files.
system_files=(windows/win.ini windows/system.ini windows/system32/kernel32.dll)
sums_before=$(cd "$WINEPREFIX/drive_c" && md5sum "${system_files[@]}")
wine "$fixture" install 'C:\' --no-driver --log-file 'C:\windows\win.ini' \
    --log-file 'C:\windows\system.ini' --log-file 'C:\windows\system32\kernel32.dll' \
    --log-folder 'C:\windows\system32' --log-folder 'C:\windows' || fail "the fixture failed"
cp "$uninstaller" "$WINEPREFIX/drive_c/_vlunins.exe"
run_uninstaller 'C:\_vlunins.exe' yes "$out/root"
expect_status 0 "drive root"
wait_for_finisher "$WINEPREFIX/drive_c"
[ "$(cd "$WINEPREFIX/drive_c" && md5sum "${system_files[@]}")" = "$sums_before" ] ||
    fail "a system file changed"
for gone in vl.exe Skins Standard Work _vlunins.dat; do
    [ -e "$WINEPREFIX/drive_c/$gone" ] && fail "C:\\$gone is still there"
done
next_start
snapshot "$out/after-root"
same_machine "$out/before" "$out/after-root"
no_product_keys
echo "drive root: the product's names went, the system files stayed"

# 8. Started by its 8.3 path.
install
short=$(wine "$fixture" short "$program_windows" | tr -d '\r')
case "$short" in *'~'*) ;; *) fail "no short path for $program_windows: $short" ;; esac
run_uninstaller "$short" yes "$out/short"
expect_status 0 "8.3 path"
wait_for_finisher "$folder"
[ -e "$folder" ] && fail "started as $short, it left $(cd "$folder" && find . | tr '\n' ' ')"
next_start
snapshot "$out/after-short"
same_machine "$out/before" "$out/after-short"
no_product_keys
echo "8.3 path ($short): everything removed"

# 9. A file of the product held open.
install --no-driver
hold_file "$folder_windows\\vl.hlp"
run_uninstaller "$program_windows" yes "$out/held"
expect_status 4 "held file"
[ -f "$out/held-3.png" ] || fail "no restart was offered for the held file"
release_file
[ -f "$folder/vl.hlp" ] || fail "the held file was deleted at once"
# The start-up deletes the file; the log of what is left and the program wait for a second run.
[ -f "$folder/_vlunins.dat" ] && [ -f "$folder/_vlunins.exe" ] || fail "the log or the program is gone"
timeout 120 wineserver -w || fail "the Wine session did not end"
next_start
[ -e "$folder/vl.hlp" ] && fail "the held file survived the next start"
run_uninstaller "$program_windows" yes "$out/held-again"
expect_status 0 "second run"
wait_for_finisher "$folder"
next_start # the finisher's copy
[ -e "$folder" ] && fail "left after the next start: $(cd "$folder" && find . | tr '\n' ' ')"
snapshot "$out/after-held"
same_machine "$out/before" "$out/after-held"
no_product_keys
echo "held file: gone after the next start"

# 10. A folder typed with a trailing dot.
dotted='C:\Apps\Velmora.'
wine "$fixture" install "$dotted" --no-driver || fail "the fixture failed"
apps="$WINEPREFIX/drive_c/Apps"
[ -d "$apps/Velmora" ] || fail "the system did not create C:\\Apps\\Velmora"
cp "$uninstaller" "$apps/Velmora/_vlunins.exe"
run_uninstaller "$(registered_uninstaller "$family")" yes "$out/dotted"
expect_status 0 "trailing dot"
wait_for_finisher "$apps/Velmora"
[ -e "$apps/Velmora" ] && fail "left in C:\\Apps\\Velmora: $(cd "$apps/Velmora" && find . | tr '\n' ' ')"
rm -rf "$apps"
next_start
snapshot "$out/after-dotted"
same_machine "$out/before" "$out/after-dotted"
no_product_keys
echo "trailing dot: everything removed"
echo "screenshots in $out"
