#!/usr/bin/env bash
# The Wine test bed: one throwaway prefix and one headless X server per test run.
#
#   wine-env.sh setup   DIR                      make DIR/prefix (32-bit) and start Xvfb
#   wine-env.sh run     DIR nt|9x PROGRAM ARGS   run a Win32 program; its exit code is ours
#   wine-env.sh script  DIR SCRIPT ARGS          run a shell script inside the environment
#   wine-env.sh cleanup DIR                      end the wineserver and Xvfb
#
# "9x" runs the program under a name of its own for which the prefix reports Windows 98.
set -euo pipefail

command=$1
dir=$(realpath -m "$2")
shift 2

export WINEPREFIX=$dir/prefix
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts, and no menu entries on the host for the shortcuts the tests make.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export VL_WINE_DIR=$dir
export VL_WINE_ENV=$(realpath "$0")

use_display() {
    DISPLAY=$(cat "$dir/display")
    export DISPLAY
}

start_xvfb() {
    local n
    for n in $(seq 91 150); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
        Xvfb ":$n" -screen 0 640x480x24 -nolisten tcp >"$dir/xvfb.log" 2>&1 &
        echo $! >"$dir/xvfb.pid"
        echo ":$n" >"$dir/display"
        for _ in $(seq 1 100); do
            xdpyinfo -display ":$n" >/dev/null 2>&1 && return 0
            kill -0 "$(cat "$dir/xvfb.pid")" 2>/dev/null || break
            sleep 0.1
        done
        kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true
    done
    echo "no free display for Xvfb" >&2
    return 1
}

# A copy of the program for which the prefix reports the 95/98/Me family.
program_for_family() {
    local family=$1 program=$2
    if [ "$family" = nt ]; then
        echo "$program"
        return
    fi
    local base copy
    base=$(basename "$program" .exe)
    mkdir -p "$dir/9x"
    copy=$dir/9x/$base-9x.exe
    cp "$program" "$copy"
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$base-9x.exe" /v Version /d win98 /f \
        >/dev/null 2>&1
    echo "$copy"
}

case $command in
setup)
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
    rm -rf "$dir"
    mkdir -p "$dir"
    start_xvfb
    use_display
    wineboot -i >"$dir/wineboot.log" 2>&1
    # A crash is reported on the console and ends the program, instead of a dialog that would
    # wait for a click that never comes.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >>"$dir/wineboot.log" 2>&1
    # There is no window manager: without this, Wine waits for one each time a window closes.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >>"$dir/wineboot.log" 2>&1
    wineserver -w
    echo "Wine prefix $WINEPREFIX ready on display $DISPLAY"
    ;;
run)
    use_display
    family=$1
    program=$(program_for_family "$family" "$2")
    shift 2
    status=0
    wine "$program" "$@" || status=$?
    exit $status
    ;;
script)
    use_display
    script=$1
    shift
    exec bash "$script" "$@"
    ;;
cleanup)
    wineserver -k 2>/dev/null || true
    if [ -f "$dir/xvfb.pid" ]; then kill "$(cat "$dir/xvfb.pid")" 2>/dev/null || true; fi
    ;;
*)
    echo "usage: $0 setup|run|script|cleanup DIR ..." >&2
    exit 2
    ;;
esac
