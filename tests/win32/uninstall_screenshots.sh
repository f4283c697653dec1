#!/usr/bin/env bash
# A screenshot of each dialog of "_vlunins.exe" at 96, 120 and 144 dots per inch, and of those
# with an icon in the 95/98/Me family at 144, for a person to look at: uninstall_screenshots.sh
# VIEWER OUTPUT_FOLDER, which gets a folder for each. The middle of the screen must show the
# dialog, not the bare root window, and every icon must be an image of the size the density
# asks for, not a stretched one.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
. "$(dirname "$0")/dpi-lib.sh"
viewer=$1
out=$2
trap restore_dpi EXIT

for dpi in 96 120 144; do
    use_dpi "$dpi"
    read -r width height < <(screen_size)
    mkdir -p "$out/$dpi"
    for dialog in AskUninstall Uninstalling AskRestart; do
        shot=$out/$dpi/$dialog.png
        show_in_viewer "$viewer" "$dialog" "$shot"
        colour=$(pixel "$shot" $((width / 2)) $((height * 250 / 480)))
        [ "$colour" != "0,0,0" ] || fail "$dialog at $dpi dpi: nothing at the middle of the screen"
        case $dialog in
        AskUninstall | Uninstalling) icons=1 ;;
        *) icons=0 ;;
        esac
        check_icons "$dialog" "$dpi" "$icons"
        echo "$shot"
    done
done
# The 95/98/Me family picks its icons the same way: the dialogs with icons, at 144.
viewer=$(viewer_for_9x "$viewer")
mkdir -p "$out/144-9x"
for dialog in AskUninstall Uninstalling; do
    show_in_viewer "$viewer" "$dialog" "$out/144-9x/$dialog.png"
    check_icons "$dialog" 144 1
    echo "$out/144-9x/$dialog.png"
done
echo "screenshots in $out"
