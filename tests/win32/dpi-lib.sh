# Screens of other densities for the Wine test scripts (sourced after wine-lib.sh).
#
#   use_dpi DPI     the prefix's LogPixels, and a screen that grows with it
#   restore_dpi     96 dots per inch and the test bed's own screen again
#
# At 96 dots per inch the screen is the test bed's 640 by 480; at a higher density a headless
# X server of its own, as much larger as the dialogs are (800 by 600 at 120, 960 by 720 at
# 144), so that a screenshot shows the same picture as at 96, only finer. Every Wine process
# ends before the change, so that the next one reads the new density and opens the new screen.

VL_BED_DISPLAY=${VL_BED_DISPLAY:-$DISPLAY}
vl_dpi_xvfb=

set_log_pixels() {
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
            fail "could not set LogPixels under $key"
    done
    wineserver -w
}

stop_dpi_screen() {
    if [ -n "$vl_dpi_xvfb" ]; then
        kill "$vl_dpi_xvfb" 2>/dev/null || true
        wait "$vl_dpi_xvfb" 2>/dev/null || true
    fi
    vl_dpi_xvfb=
    export DISPLAY=$VL_BED_DISPLAY
}

start_dpi_screen() {
    start_x_server "$1" "$VL_WINE_DIR/xvfb-dpi.log" || fail "no screen of $1"
    vl_dpi_xvfb=$x_server_pid
    export DISPLAY=$x_server_display
}

use_dpi() {
    local dpi=$1
    wineserver -w
    stop_dpi_screen
    if [ "$dpi" != 96 ]; then
        start_dpi_screen "$((640 * dpi / 96))x$((480 * dpi / 96))"
    fi
    set_log_pixels "$dpi"
}

restore_dpi() {
    wineserver -w
    stop_dpi_screen
    set_log_pixels 96
}

# The screen's width and height, as "W H".
screen_size() {
    xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }'
}

# Every icon that show_in_viewer's viewer reported for NAME has the size the density asks for
# (32 pixels at 96 dots per inch, in proportion above), from an image of exactly that size, in
# a control of that size; COUNT such icons are expected: check_icons NAME DPI COUNT.
check_icons() {
    local name=$1 dpi=$2 count=$3 report side line found=0
    report=$VL_WINE_DIR/$name.ready
    side=$((32 * dpi / 96))
    while IFS= read -r line; do
        line=${line%$'\r'}
        case $line in
        "class icon "*)
            [ "$line" = "class icon ${side}x${side} drawn" ] ||
                fail "$name at $dpi dpi: $line, not ${side}x${side} drawn"
            ;;
        "icon "*)
            [ "$line" = "icon ${side}x${side} drawn in ${side}x${side}" ] ||
                fail "$name at $dpi dpi: $line, not ${side}x${side} drawn in ${side}x${side}"
            found=$((found + 1))
            ;;
        esac
    done <"$report"
    [ "$found" = "$count" ] || fail "$name at $dpi dpi: $found icon controls, not $count"
}

# A copy of VIEWER under a name of its own for which the prefix reports Windows 98, as
# wine-env.sh makes one for the 95/98/Me family; prints its path.
viewer_for_9x() {
    local base copy
    base=$(basename "$1" .exe)
    mkdir -p "$VL_WINE_DIR/9x"
    copy=$VL_WINE_DIR/9x/$base-9x.exe
    cp "$1" "$copy"
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$base-9x.exe" /v Version /d win98 /f \
        >/dev/null 2>&1 || fail "could not make $copy report Windows 98"
    echo "$copy"
}
