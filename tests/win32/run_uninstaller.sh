#!/usr/bin/env bash
# Runs the uninstaller of an installation under Wine and answers it as a user would (see
# run_uninstaller in uninstall-lib.sh), inside the test bed (wine-env.sh script):
#
#   run_uninstaller.sh PROGRAM yes|no SHOT_PREFIX
#
# PROGRAM is the Windows path of "_vlunins.exe", such as the registered "UninstallString". The
# exit code is the uninstaller's, once its finisher has taken the program and the folder.
set -euo pipefail
here=$(dirname "$0")
. "$here/wine-lib.sh"
. "$here/uninstall-lib.sh"
program=$1
run_uninstaller "$program" "$2" "$3"
wait_for_finisher "$(dirname "$(winepath -u "$program")")"
exit "$uninstaller_status"
