#!/usr/bin/env bash
# A screenshot of each dialog of "_vlunins.exe", for a person to look at:
# uninstall_screenshots.sh VIEWER OUTPUT_FOLDER. The middle of the screen must show the dialog,
# not the bare root window.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
viewer=$1
out=$2
mkdir -p "$out"

for dialog in AskUninstall Uninstalling AskRestart; do
    shot=$out/$dialog.png
    show_in_viewer "$viewer" "$dialog" "$shot"
    colour=$(pixel "$shot" 320 250)
    [ "$colour" != "0,0,0" ] || fail "$dialog: nothing at the middle of the screen"
    echo "$shot"
done
echo "screenshots in $out"
