#!/usr/bin/env bash
# The installation benchmark: the real setup.exe of a Win32 build under Wine, every component
# installed through the wizard as a user would, timed from the Start key to the first closing
# message, with its phases read from what each leaves on disk, setup.exe's peak private memory,
# and the yardstick: install_floor.exe writing the same folders and files under the same Wine.
#
#   bench/install_bench.sh BUILD
#
# BUILD is a Win32 build folder with setup.exe, e2e_probe.exe and install_floor.exe built (the
# payload there is the sample, or a grown one: -DVL_BULK_PAYLOAD_MB=N, see bench/README.md).
# Needs what the Wine tests need (Xvfb, xdotool); makes and removes its own prefix and display.
set -euo pipefail
root=$(dirname "$(dirname "$(realpath "$0")")")
build=$(realpath "$1")

if [ -z "${VL_BENCH_INSIDE:-}" ]; then
    dir=$build/bench-wine
    "$root/tests/win32/wine-env.sh" setup "$dir" >/dev/null
    status=0
    VL_BENCH_INSIDE=1 "$root/tests/win32/wine-env.sh" script "$dir" "$(realpath "$0")" "$build" ||
        status=$?
    "$root/tests/win32/wine-env.sh" cleanup "$dir" >/dev/null 2>&1 || true
    rm -rf "$dir"
    exit $status
fi

. "$root/tests/e2e/e2e-lib.sh"
listing=$build/payload/manifest-listing.txt
files=$build/payload/files
e2e_init "$build/setup.exe" "$build/e2e_probe.exe" "$listing" "$files" "$build/bench-shots"
e2e_fresh_prefix install-bench >/dev/null
[ -z "${VL_BENCH_TRACE:-}" ] || set -x
target=$WINEPREFIX/drive_c/Program\ Files/Velmora

# The Linux process of setup.exe in this prefix.
setup_pid() {
    local process
    for process in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" ||
            continue
        tr '\0' '\n' 2>/dev/null <"$process/cmdline" | head -n 1 | grep -qi 'setup\.exe$' || continue
        echo "${process#/proc/}"
        return 0
    done
    return 1
}

# The process's anonymous resident memory in kB, every 20 ms, until it ends.
sample_memory() {
    local pid=$1 line
    while [ -r "/proc/$pid/status" ]; do
        while IFS= read -r line; do
            case $line in RssAnon:*) set -- "$pid" $line && echo "$3" ;; esac
        done <"/proc/$pid/status" 2>/dev/null || true
        sleep 0.02
    done
}

# VL_BENCH_WINEDEBUG: Wine's debug channels for setup.exe, its log kept as BUILD/bench-setup.log.
[ -z "${VL_BENCH_WINEDEBUG:-}" ] || export WINEDEBUG=$VL_BENCH_WINEDEBUG
e2e_start nt >/dev/null
export WINEDEBUG=-all
e2e_wait_page "$E2E_WELCOME" 60
e2e_keys Return >/dev/null
e2e_wait_page "$E2E_LICENSE"
e2e_keys alt+a >/dev/null
e2e_wait_page "$E2E_CUSTOMIZE"
e2e_keys Return >/dev/null
e2e_wait_page "$E2E_DIRECTORY"
e2e_keys alt+n >/dev/null
e2e_wait_page "$E2E_ABOUT"
pid=$(setup_pid) || fail "no process of setup.exe"
if [ -n "${VL_BENCH_PERF:-}" ]; then
    perf record -q -g -p "$pid" -o "$build/bench-perf.data" >/dev/null 2>&1 &
    sleep 0.5
fi
if [ -n "${VL_BENCH_STRACE:-}" ]; then
    strace ${VL_BENCH_STRACE_OPTS:--c} -f -p "$pid" -o "$build/bench-strace.txt" 2>/dev/null &
    sleep 0.5
fi
sample_memory "$pid" >"$E2E_DIR/memory.txt" &
sampler=$!
trap 'kill $sampler 2>/dev/null || true; e2e_cleanup' EXIT
sleep 0.2
before_kb=$(tail -n 1 "$E2E_DIR/memory.txt")
window=$(e2e_front_x_window) || fail "no X window for AboutToInstall"
e2e_focus_x_window "$window"
start=$(date +%s.%N)
xdotool key alt+s
# As often as the probe answers: its round trip (a tenth of a second or so) is the resolution.
deadline=$(($(date +%s) + 1200))
until e2e_front | grep -qF -- "$E2E_VISIT"; do
    [ "$(date +%s)" -lt $deadline ] || fail "no closing message after 1200 s"
done
closed=$(date +%s.%N)
e2e_wait_page "$E2E_VISIT"
e2e_keys Return >/dev/null
e2e_wait_page "$E2E_RESTART"
e2e_keys alt+d >/dev/null
e2e_wait_exit 60 >/dev/null
wait $sampler 2>/dev/null || true
peak_kb=$(sort -n "$E2E_DIR/memory.txt" | tail -n 1)
[ -z "${VL_BENCH_WINEDEBUG:-}" ] || cp "$E2E_DIR/setup.log" "$build/bench-setup.log"

# What each phase leaves: the target folder made (its birth), the payload's files written, the
# uninstall log saved, the Start-menu folder made (registration is before it), the shortcuts
# written, the driver moved into the system folder.
birth() { stat -c %.9W "$1"; }
latest_change() { find "$@" -type f -printf '%C@\n' | sort -n | tail -n 1; }
menu=$(find "$WINEPREFIX/drive_c" -type d -path '*Start Menu/Programs/Velmora' | head -n 1)
[ -n "$menu" ] || fail "no Start-menu folder"
t_folder=$(birth "$target")
t_files=$(find "$target" -type f ! -name _vlunins.dat -printf '%C@\n' | sort -n | tail -n 1)
t_log=$(stat -c %.9Z "$target/_vlunins.dat")
t_menu=$(birth "$menu")
t_links=$(latest_change "$menu")
t_driver=$(find "$WINEPREFIX/drive_c/windows/system32" -maxdepth 1 -type f -iname 'vemopipe*' \
    -printf '%C@\n' | sort -n | tail -n 1)

bytes=$(awk -F'\t' '$1 == "file" && $2 != 400 { print $3 }' "$listing" |
    (cd "$files" && tr '\n' '\0' | xargs -0 stat -c %s) | awk '{ s += $1 } END { print s }')
# The floor's best of three runs, each into a folder of its own: a single run on a shared
# machine was now and then several times its usual time.
floor_ms=
for run in 1 2 3; do
    floor=$(wine "$build/install_floor.exe" "$(e2e_winpath "$listing")" "$(e2e_winpath "$files")" \
        "C:\\floor$run" 400 | tr -d '\r')
    ms=$(awk '{ print $(NF-1) }' <<<"$floor")
    if [ -z "$floor_ms" ] || [ "$(echo "$ms < $floor_ms" | bc -l)" = 1 ]; then floor_ms=$ms; fi
done

awk -v start="$start" -v folder="$t_folder" -v written="$t_files" -v saved="$t_log" \
    -v menu="$t_menu" -v links="$t_links" -v driver="$t_driver" -v closed="$closed" \
    -v bytes="$bytes" -v floor="$floor_ms" -v before="$before_kb" -v peak="$peak_kb" '
    function row(name, from, to,   ms) {
        ms = (to - from) * 1000
        printf "%-34s %9.0f ms\n", name, ms
        return ms
    }
    BEGIN {
        printf "payload %.1f MB (%d bytes), every component, NT family\n", bytes / 1e6, bytes
        row("start-up (Start to the folder)", start, folder)
        x = row("extraction", folder, written)
        row("uninstall log", written, saved)
        row("registration (to the Start menu)", saved, menu)
        row("shortcuts", menu, links)
        row("driver", links, driver)
        row("closing message (probe +-0.1 s)", driver, closed)
        total = row("Start to the closing message", start, closed)
        printf "%-34s %9.1f MB/s\n", "extraction output", bytes / 1e6 / (x / 1000)
        printf "%-34s %9.1f MB/s\n", "output over the whole", bytes / 1e6 / (total / 1000)
        printf "%-34s %9.0f ms\n", "floor (install_floor.exe, best of 3)", floor
        printf "%-34s %9.1f x floor\n", "extraction", x / floor
        printf "%-34s %9.1f x floor\n", "Start to the closing message", total / floor
        printf "%-34s %9.1f MB (%.1f MB before Start)\n", "setup.exe peak anonymous memory",
               peak / 1024, before / 1024
    }'
