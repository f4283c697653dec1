#!/usr/bin/env bash
# A screenshot of every dialog of the setup over the background window, for a person to look
# at: ui_screenshots.sh VIEWER OUTPUT_FOLDER. Each shot must show the background's gradient
# beside the dialog.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
viewer=$1
out=$2
mkdir -p "$out"

for page in Background Welcome License Customize Directory AboutToInstall Installing InitSetup \
    NoFPU NeedAdmin AskRestart; do
    shot=$out/$page.png
    show_in_viewer "$viewer" "$page" "$shot"
    # Row 240 at the right edge lies beside every dialog: the gradient's middle colour.
    colour=$(pixel "$shot" 636 240)
    [ "$colour" = "64,64,192" ] || fail "$page: background at (636, 240) is $colour"
    echo "$shot"
done
echo "screenshots in $out"
