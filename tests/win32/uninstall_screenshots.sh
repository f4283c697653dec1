#!/usr/bin/env bash
# A screenshot of each dialog of "_vlunins.exe", for a person to look at:
# uninstall_screenshots.sh VIEWER OUTPUT_FOLDER. The middle of the screen must show the dialog,
# not the bare root window.
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
viewer=$1
out=$2
mkdir -p "$out"

pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

for dialog in AskUninstall Uninstalling AskRestart; do
    ready=$VL_WINE_DIR/$dialog.ready
    close=$VL_WINE_DIR/$dialog.close
    rm -f "$ready" "$close"
    wine "$viewer" "$dialog" "$(winepath -w "$ready")" "$(winepath -w "$close")" &
    pid=$!
    for _ in $(seq 1 600); do
        [ -e "$ready" ] && break
        kill -0 $pid 2>/dev/null || fail "the viewer ended before showing $dialog"
        sleep 0.1
    done
    [ -e "$ready" ] || fail "$dialog did not come up"
    shot=$out/$dialog.png
    screenshot "$shot"
    touch "$close"
    wait $pid || fail "the viewer failed for $dialog"
    colour=$(pixel "$shot" 320 250)
    [ "$colour" != "0,0,0" ] || fail "$dialog: nothing at the middle of the screen"
    echo "$shot"
done
echo "screenshots in $out"
