#!/usr/bin/env bash
# A screenshot of every dialog of the setup over the background window, for a person to look
# at: ui_screenshots.sh VIEWER OUTPUT_FOLDER. Each shot must show the background's gradient
# beside the dialog.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
viewer=$1
out=$2
mkdir -p "$out"

# The colour of a pixel of a screenshot, as "r,g,b".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

for page in Background Welcome License Customize Directory AboutToInstall Installing InitSetup \
    NoFPU NeedAdmin AskRestart; do
    ready=$VL_WINE_DIR/$page.ready
    close=$VL_WINE_DIR/$page.close
    rm -f "$ready" "$close"
    wine "$viewer" "$page" "$(winepath -w "$ready")" "$(winepath -w "$close")" &
    pid=$!
    for _ in $(seq 1 600); do
        [ -e "$ready" ] && break
        kill -0 $pid 2>/dev/null || fail "the viewer ended before showing $page"
        sleep 0.1
    done
    [ -e "$ready" ] || fail "$page did not come up"
    shot=$out/$page.png
    screenshot "$shot"
    touch "$close"
    wait $pid || fail "the viewer failed for $page"
    # Row 240 at the right edge lies beside every dialog: the gradient's middle colour.
    colour=$(pixel "$shot" 636 240)
    [ "$colour" = "64,64,192" ] || fail "$page: background at (636, 240) is $colour"
    echo "$shot"
done
echo "screenshots in $out"
