#!/usr/bin/env bash
# One run at a time, and a log that overwrites nothing, in one family, over an installation:
# a /LOG= naming a file of the system or the uninstall information is refused (1639) and leaves
# it byte for byte; while the wizard waits on its Welcome page, "setup.exe /S" and
# "_vlunins.exe /S" each say that another installation or removal is running (1618, read from
# their logs: Wine hands Linux the low 8 bits only), a second wizard says it in a box, and none
# changes anything; once the wizard has ended, "setup.exe /S" runs and replaces its own earlier log.
#
#   one_run_at_a_time.sh SETUP PROBE LISTING FILES OUT nt|9x
set -euo pipefail
. "$(dirname "$0")/uninstall-e2e-lib.sh"
e2e_init "$@"
family=$6

uninstall_fresh_machine "one-run-$family" "$family"
setup=$E2E_SETUP
if [ "$family" = 9x ]; then
    # The installed machine reports Windows 98 to programs of these names.
    setup=$E2E_DIR/setup-9x.exe
    cp "$E2E_SETUP" "$setup"
fi
setup=$(e2e_winpath "$setup")
uninstaller="$UN_FOLDER\\_vlunins.exe"
drive_c=$WINEPREFIX/drive_c

# Runs a program to its end; its exit code as Linux sees it (the low 8 bits) goes to $status.
run_to_end() {
    status=0
    wine "$@" >"$E2E_DIR/run.out" 2>&1 || status=$?
    e2e_log "$* ended with $status"
}
expect_status() { # CODE: the whole exit code that $status is the low 8 bits of
    [ "$status" = $(($1 & 255)) ] || fail "the exit code's low byte is $status, not that of $1"
}

# A file of the system and the uninstall information, named by /LOG=, stay as they were.
cp "$drive_c/windows/win.ini" "$E2E_DIR/win.ini"
cp "$UN_TARGET/_vlunins.dat" "$E2E_DIR/_vlunins.dat"
snapshot "$E2E_DIR/start" exact
run_to_end "$setup" /S '/LOG=C:\windows\win.ini'
expect_status 1639
run_to_end "$uninstaller" /S "/LOG=$UN_FOLDER\\_vlunins.dat"
expect_status 1639
cmp "$E2E_DIR/win.ini" "$drive_c/windows/win.ini" || fail "/LOG= changed win.ini"
cmp "$E2E_DIR/_vlunins.dat" "$UN_TARGET/_vlunins.dat" || fail "/LOG= changed _vlunins.dat"
snapshot "$E2E_DIR/after-refused-logs" exact
same_machine "$E2E_DIR/start" "$E2E_DIR/after-refused-logs"

# The wizard holds the lock from its start; the unattended programs started beside it refuse.
e2e_launch "$setup"
e2e_wait_page "$E2E_WELCOME"
e2e_shot welcome-holds-the-lock
refusal='Message: Another installation or removal of Velmora is running.'
for second in "setup|$setup|/D=C:\\Other" "uninstaller|$uninstaller|"; do
    IFS='|' read -r name program extra <<<"$second"
    log=C:\\$name.log
    run_to_end "$program" /S "/LOG=$log" ${extra:+"$extra"}
    expect_status 1618
    text=$(tr -d '\r' <"$drive_c/$name.log")
    for line in "$refusal" 'Exit code 1618'; do
        grep -qxF -- "$line" <<<"$text" || fail "the $name's log has no line '$line': $text"
    done
    e2e_log "the $name said that another run is on"
done
# A second wizard tells it in a box with the setup's caption, and ends when it is read.
(
    status=0
    wine "$setup" /NORESTART >/dev/null 2>&1 || status=$?
    echo $status >"$E2E_DIR/second-wizard.status"
) &
e2e_wait_page "text=${refusal#Message: }"
e2e_shot second-wizard-refused
e2e_keys Return
wait $!
[ "$(cat "$E2E_DIR/second-wizard.status")" = $((1618 & 255)) ] ||
    fail "the second wizard ended with $(cat "$E2E_DIR/second-wizard.status")"
e2e_wait_page "$E2E_WELCOME"
e2e_exit_setup
mv "$drive_c/setup.log" "$E2E_DIR/second-setup.log"
rm "$drive_c/uninstaller.log"
e2e_wait_programs_ended 30
snapshot "$E2E_DIR/after-refused-runs" exact
same_machine "$E2E_DIR/start" "$E2E_DIR/after-refused-runs"

# The lock went with the wizard; the earlier log of ours is replaced, not appended to.
cp "$E2E_DIR/second-setup.log" "$drive_c/setup.log"
run_to_end "$setup" /S '/LOG=C:\setup.log'
[ "$status" = 0 ] || [ "$status" = $((3010 & 255)) ] || fail "the setup after the wizard: $status"
text=$(tr -d '\r' <"$drive_c/setup.log")
grep -qxE 'Exit code (0|3010)' <<<"$text" || fail "the new run's log: $text"
! grep -qF -- "$refusal" <<<"$text" || fail "the earlier log was kept: $text"
[ "$(head -n 1 <<<"$text")" = 'Velmora setup log' ] || fail "the log's first line: $text"
echo "screenshots in $E2E_SHOTS"
