#!/usr/bin/env bash
# A screenshot of every dialog of the setup over the background window at 96, 120 and 144 dots
# per inch, and of those with an icon in the 95/98/Me family at 144, for a person to look at:
# ui_screenshots.sh VIEWER OUTPUT_FOLDER, which gets a folder for each. Each shot must show the
# background's gradient beside the dialog, and every icon must be an image of the size the
# density asks for, not a stretched one.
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
    for page in Background Welcome License Customize Directory AboutToInstall Installing \
        InitSetup NoFPU NeedAdmin AskRestart; do
        shot=$out/$dpi/$page.png
        show_in_viewer "$viewer" "$page" "$shot"
        # The middle row at the right edge lies beside every dialog: the gradient's middle
        # colour.
        colour=$(pixel "$shot" $((width - 4)) $((height / 2)))
        [ "$colour" = "64,64,192" ] ||
            fail "$page at $dpi dpi: background at ($((width - 4)), $((height / 2))) is $colour"
        case $page in
        Welcome | Installing) icons=1 ;;
        *) icons=0 ;;
        esac
        check_icons "$page" "$dpi" "$icons"
        echo "$shot"
    done
done
# The 95/98/Me family picks its icons the same way: the dialogs with icons, at 144.
viewer=$(viewer_for_9x "$viewer")
mkdir -p "$out/144-9x"
for page in Welcome Installing; do
    show_in_viewer "$viewer" "$page" "$out/144-9x/$page.png"
    check_icons "$page" 144 1
    echo "$out/144-9x/$page.png"
done
echo "screenshots in $out"
