#!/usr/bin/env bash
# The Wine test bed: every test runs in a bed of its own, a copy of one pristine 32-bit prefix
# and a headless X server of its own, so that tests run side by side.
#
#   wine-env.sh pristine ROOT [fresh]            make the run's pristine prefix once (fresh:
#                                                after removing what an earlier run left in ROOT)
#   wine-env.sh test ROOT NAME run ARGS          one test in the bed ROOT/tests/NAME, made for it
#   wine-env.sh test ROOT NAME script ARGS       and ended after it (ARGS as for run and script)
#   wine-env.sh finish ROOT                      end what the run left running; remove the
#                                                pristine prefix and what the tests shared
#
# A bed of its own for a program that is not a test (the benchmark, the setup played once):
#
#   wine-env.sh setup   DIR                      make DIR/prefix and start Xvfb
#   wine-env.sh run     DIR nt|9x PROGRAM ARGS   run a Win32 program; its exit code is ours
#   wine-env.sh script  DIR SCRIPT ARGS          run a shell script inside the environment
#   wine-env.sh cleanup DIR                      end the wineserver and Xvfb
#
# Inside a bed, WINEPREFIX and DISPLAY are the bed's, VL_WINE_DIR is the bed's folder (for its
# scratch files and the prefixes of its own a script makes) and VL_WINE_SHARED the folder of
# what the tests of a run share: the pristine prefix (VL_WINE_SHARED/pristine/prefix), made
# under a lock by the first that needs it, and what scripts make once for all (under locks).
#
# A test that passes leaves no prefix behind; one that fails keeps its bed for a look, as long
# as few enough others were kept and the disk stays roomy (VL_WINE_KEEP_FAILED beds, 3 unless
# set, and VL_WINE_MIN_FREE_MB free, 10240 unless set).
#
# "9x" runs the program under a name of its own for which the prefix reports Windows 98.
set -euo pipefail
. "$(dirname "$(realpath "$0")")/wine-lib.sh"

command=$1
dir=$(realpath -m "$2")
shift 2

export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts, and no menu entries on the host for the shortcuts the tests make.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export VL_WINE_ENV=$(realpath "$0")

# The prefix every bed starts from, as Wine makes it, with the two settings a headless run
# needs; made once under a lock, and marked ready only when complete.
make_pristine() {
    local root=$1 pristine=$1/pristine
    mkdir -p "$root"
    (
        flock 9
        [ -f "$pristine/ready" ] && exit 0
        rm -rf "$pristine"
        mkdir -p "$pristine"
        start_x_server 640x480 "$pristine/xvfb.log" || exit 1
        trap 'kill $x_server_pid 2>/dev/null || true' EXIT
        export DISPLAY=$x_server_display WINEPREFIX=$pristine/prefix
        wineboot -i >"$pristine/wineboot.log" 2>&1
        # A crash is reported on the console and ends the program, instead of a dialog that
        # would wait for a click that never comes.
        wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
            >>"$pristine/wineboot.log" 2>&1
        # There is no window manager: without this, Wine waits for one each time a window
        # closes.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f \
            >>"$pristine/wineboot.log" 2>&1
        wineserver -w
        touch "$pristine/ready"
    ) 9>"$root/pristine.lock"
}

# The bed DIR: a copy of the pristine prefix of ROOT and an X server of its own.
make_bed() {
    local bed=$1 root=$2
    stop_bed "$bed"
    rm -rf "$bed"
    make_pristine "$root"
    mkdir -p "$bed"
    cp -a --reflink=auto "$root/pristine/prefix" "$bed/prefix"
    start_x_server 640x480 "$bed/xvfb.log"
    echo "$x_server_pid" >"$bed/xvfb.pid"
    echo "$x_server_display" >"$bed/display"
}

# Ends the Wine sessions of every prefix in the bed and its X server.
stop_bed() {
    local bed=$1 prefix pid
    [ -d "$bed" ] || return 0
    while IFS= read -r -d '' prefix; do
        WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
    done < <(find "$bed" -name system.reg -printf '%h\0' 2>/dev/null)
    if [ -f "$bed/xvfb.pid" ]; then
        pid=$(cat "$bed/xvfb.pid")
        # The number may have gone to another process since.
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = Xvfb ] && kill "$pid" 2>/dev/null
        rm -f "$bed/xvfb.pid"
    fi
    return 0
}

# Every prefix in the bed goes (the bed's own and those its script made).
remove_prefixes() {
    find "$1" -name system.reg -printf '%h\0' 2>/dev/null | xargs -0 -r rm -rf
}

# A failed test's bed stays for a look while the run has kept fewer than its share and the
# disk has room to spare; otherwise its prefixes go, and the rest (logs, screenshots) stays.
keep_or_trim() {
    local bed=$1 root=$2 name=$3 kept free_mb
    mkdir -p "$root/kept"
    (
        flock 9
        kept=$(find "$root/kept" -type f | wc -l)
        free_mb=$(df -Pm "$root" | awk 'NR == 2 { print $4 }')
        if [ "$kept" -lt "${VL_WINE_KEEP_FAILED:-3}" ] &&
            [ "$free_mb" -ge "${VL_WINE_MIN_FREE_MB:-10240}" ]; then
            touch "$root/kept/$name"
            echo "kept the test bed $bed for a look" >&2
        else
            remove_prefixes "$bed"
            echo "removed the prefixes of $bed ($kept beds kept, $free_mb MB free)" >&2
        fi
    ) 9>"$root/kept.lock"
}

use_bed() {
    export WINEPREFIX=$dir/prefix VL_WINE_DIR=$dir
    export VL_WINE_SHARED=${VL_WINE_SHARED:-$dir}
    DISPLAY=$(cat "$dir/display")
    export DISPLAY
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

run_in_bed() {
    local kind=$1
    shift
    use_bed
    case $kind in
    run)
        local family=$1 program
        program=$(program_for_family "$family" "$2")
        shift 2
        wine "$program" "$@"
        ;;
    script)
        local script=$1
        shift
        bash "$script" "$@"
        ;;
    *)
        echo "usage: $0 test ROOT NAME run|script ..." >&2
        return 2
        ;;
    esac
}

case $command in
pristine)
    if [ "${1:-}" = fresh ]; then
        "$0" finish "$dir"
        rm -rf "$dir"
    fi
    make_pristine "$dir"
    echo "pristine Wine prefix $dir/pristine/prefix ready"
    ;;
test)
    name=$1
    shift
    root=$dir
    dir=$root/tests/$name
    export VL_WINE_SHARED=$root
    make_bed "$dir" "$root"
    # A test that runs out of time is ended with a signal: its bed is stopped all the same.
    trap 'stop_bed "$dir"' EXIT
    trap 'exit 143' TERM INT
    status=0
    (run_in_bed "$@") || status=$?
    stop_bed "$dir"
    if [ $status -eq 0 ]; then
        remove_prefixes "$dir"
    else
        keep_or_trim "$dir" "$root" "$name"
    fi
    exit $status
    ;;
finish)
    if [ -d "$dir/tests" ]; then
        for bed in "$dir"/tests/*/; do stop_bed "$bed"; done
    fi
    stop_bed "$dir"
    rm -rf "$dir/pristine" "$dir"/e2e-installed-*
    ;;
setup)
    make_bed "$dir" "$dir"
    echo "Wine prefix $dir/prefix ready on display $(cat "$dir/display")"
    ;;
run | script)
    run_in_bed "$command" "$@"
    ;;
cleanup)
    stop_bed "$dir"
    ;;
*)
    echo "usage: $0 pristine|test|finish|setup|run|script|cleanup DIR ..." >&2
    exit 2
    ;;
esac
