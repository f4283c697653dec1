#!/usr/bin/env bash
# The user closes the blue background while it is enabled: Alt+F4 on it (and the system's own
# close, SC_CLOSE and WM_CLOSE) during the splash and again during the installation. The setup
# carries on as if nothing had happened: every page, the installation, the closing message and
# the restart offer, and everything installed as in a full installation.
#
#   close_background.sh SETUP PROBE LISTING FILES OUT nt|9x
#
# SETUP is the copy whose installation is held long enough for the close (setup_paced).
set -euo pipefail
. "$(dirname "$0")/e2e-lib.sh"
e2e_init "$@"
family=$6

# True while the window showing the marker is up and the background, not it, is active (the
# probe lists every window but the background, and marks the active one).
background_active_behind() {
    local listing
    listing=$(e2e_windows)
    grep -qF -- "$1" <<<"$listing" && ! grep -q '^window .* active=1 ' <<<"$listing"
}

# A click on a bare corner of the background makes it the active window, as a user's click
# does, and Alt+F4 follows; then the system's own close messages are posted to it, which reach
# it whatever has the keyboard. The setup hears all of them at its next drain of the queue.
# While the Installing dialog is up the queue is drained all the time, so the keys wait until
# the click has made the background active. The splash drains it at three points only, the last
# one just before it goes, so there the keys follow the click at once, and the posted messages
# are what surely reaches the background while the splash is up.
close_background() {
    local phase=$1 marker=$2 wait_active=$3
    xdotool mousemove 4 476 click 1
    if [ "$wait_active" = 1 ]; then
        local active=0
        for _ in $(seq 1 30); do
            if background_active_behind "$marker"; then
                active=1
                break
            fi
            sleep 0.1
        done
        [ $active = 1 ] || fail "the click did not make the background active during the $phase"
    fi
    xdotool key alt+F4
    wine "$E2E_PROBE" close-background >/dev/null 2>&1 ||
        fail "no background window during the $phase"
    e2e_log "a click, Alt+F4, SC_CLOSE and WM_CLOSE on the background during the $phase"
}

on_splash() {
    close_background splash "$E2E_SPLASH" 0
    e2e_windows | grep -qF -- "$E2E_SPLASH" || fail "the splash was gone before the close"
    e2e_shot closed-during-splash 0
}

closed_during_installation=0
on_installing() {
    close_background installation "$E2E_INSTALLING" 1
    e2e_shot closed-during-installation 0
    closed_during_installation=1
}

e2e_fresh_prefix "close-background-$family"
E2E_ON_SPLASH=on_splash E2E_ON_INSTALLING=on_installing e2e_install_full "$family"
[ $closed_during_installation = 1 ] || fail "the installation was over before the background was closed"
e2e_verify_install "$family" 'C:\Program Files\Velmora'
