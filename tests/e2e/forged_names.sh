#!/usr/bin/env bash
# A setup file whose package names a path outside the target folder, its checksums right (what
# someone who can change setup.exe could make): "The setup file is corrupt" over the splash at
# start-up, no page, exit code 0, and the machine exactly as before. The NT family's copy
# carries a file "..\..\..\evil_skin.ini" (C:\evil_skin.ini from the default folder), the
# 95/98/Me family's a folder "..\..\EvilDir" (C:\EvilDir).
#
#   forged_names.sh SETUP PROBE LISTING FILES OUT nt|9x PACKAGES_FOLDER
set -euo pipefail
here=$(dirname "$0")
. "$here/e2e-lib.sh"
. "$here/../win32/uninstall-lib.sh"
e2e_init "$@"
family=$6 packages=$7

if [ "$family" = nt ]; then
    package=p601.bin old='Skins\Classic\skin.ini' new='..\..\..\evil_skin.ini' escaped=evil_skin.ini
    exe=setup.exe
else
    package=p600.bin old='Skins\Classic' new='..\..\EvilDir' escaped=EvilDir
    exe=setup-9x.exe
fi

e2e_fresh_prefix "forged-names-$family"
[ "$family" = nt ] || e2e_report_as_9x "$exe"

forged=$E2E_DIR/$package
perl "$here/forge_package_name.pl" "$packages/$package" "$old" "$new" "$forged" ||
    fail "cannot forge $package"
[ "$(stat -c %s "$forged")" = "$(stat -c %s "$packages/$package")" ] || fail "the size changed"

# The forged package takes the real one's place in a copy of setup.exe: where its first bytes
# are, as the corrupt-setup scenario finds them.
copy=$E2E_DIR/$exe
cp "$E2E_SETUP" "$copy"
pattern=$(head -c 32 "$packages/$package" | od -An -tx1 -v | tr -s ' \n' ' ' |
    sed 's/^ //; s/ $//; s/ /\\x/g')
offsets=$(LC_ALL=C grep -obUaP "\\x$pattern" "$copy" | cut -d: -f1)
[ "$(wc -w <<<"$offsets")" = 1 ] || fail "$package is not found once in setup.exe: $offsets"
dd if="$forged" of="$copy" bs=1 seek="$offsets" conv=notrunc status=none
cmp -s "$copy" "$E2E_SETUP" && fail "the copy was not changed"
LC_ALL=C grep -qaF -- "$new" "$copy" || fail "the copy does not carry the forged name"

snapshot "$E2E_DIR/before" exact
e2e_launch "$copy"
e2e_wait_page "text=The setup file is corrupt"
e2e_shot forged-names
e2e_windows >"$E2E_DIR/windows.txt"
[ "$(grep -c '^window ' "$E2E_DIR/windows.txt")" = 2 ] || fail "windows: $(cat "$E2E_DIR/windows.txt")"
grep -qF "$E2E_SPLASH" "$E2E_DIR/windows.txt" || fail "the splash is not behind the message"
e2e_keys Return
e2e_wait_exit
[ ! -e "$WINEPREFIX/drive_c/$escaped" ] || fail "C:\\$escaped was written"
snapshot "$E2E_DIR/after" exact
same_machine "$E2E_DIR/before" "$E2E_DIR/after"
e2e_verify_nothing_installed
e2e_log "the forged names were refused before anything was written"
