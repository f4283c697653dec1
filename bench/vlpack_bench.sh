#!/usr/bin/env bash
# vlpack build on a generated payload against gzip -6 and xz -6 on the same files: time, MB/s
# of input, peak memory (the largest resident size of one process) and the output's size.
#
#   bench/vlpack_bench.sh BUILD [MB]
#
# BUILD is a host build folder with vlpack and payload_data built (a build without sanitizers
# gives figures that mean something); MB (default 500) megabytes of sample banks, 8 MB each,
# the kind the installation benchmark's grown payload has. A package holds less than 2^28
# bytes, so the banks are packed as packages of at most 21 banks (168 MB), one after another,
# each on all cores; set VL_BENCH_SERIAL=1 to add a run on one thread (-j 1).
set -euo pipefail
build=$(cd "$1" && pwd)
megabytes=${2:-500}
vlpack=$build/tools/vlpack
payload_data=$build/payload/payload_data
for tool in "$vlpack" "$payload_data"; do
    [ -x "$tool" ] || { echo "vlpack_bench: $tool is not built" >&2; exit 2; }
done
work=$(mktemp -d "$build/vlpack-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

banks=$(((megabytes + 7) / 8))
per_package=21
list=$work/generated.txt
: >"$list"
for n in $(seq 1 "$banks"); do
    name=$(printf 'Bank %03d.vsb' "$n")
    printf 'p%d/%s\t%s\n' $(((n - 1) / per_package)) "$name" "$name" >>"$list"
done
"$payload_data" generate "$list" "$work/in"
packages=("$work"/in/p*)
input_bytes=$(cat "$work"/in/p*/* | wc -c)

# run LABEL COMMAND...: COMMAND once per package folder ({} in it is the folder, {out} the
# output file), timed by /usr/bin/time; prints one line of the table.
run() {
    local label=$1
    shift
    local seconds=0 peak=0 out_bytes=0
    for folder in "${packages[@]}"; do
        local out=$work/out.bin
        local command=("${@//\{\}/$folder}")
        command=("${command[@]//\{out\}/$out}")
        /usr/bin/time -f '%e %M' -o "$work/time" bash -c "${command[*]}"
        read -r s kb <"$work/time"
        seconds=$(echo "$seconds + $s" | bc -l)
        [ "$kb" -gt "$peak" ] && peak=$kb
        out_bytes=$((out_bytes + $(stat -c %s "$out")))
        rm -f "$out"
    done
    printf '| %-22s | %7.2f | %7.1f | %8.1f | %9.1f | %5.3f |\n' "$label" "$seconds" \
        "$(echo "$input_bytes / 1048576 / $seconds" | bc -l)" "$(echo "$peak / 1024" | bc -l)" \
        "$(echo "$out_bytes / 1048576" | bc -l)" "$(echo "$out_bytes / $input_bytes" | bc -l)"
}

echo "vlpack build on $((input_bytes / 1048576)) MB in ${#packages[@]} packages," \
    "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo
echo '| What                   |       s |    MB/s | peak MB  | output MB | ratio |'
echo '|---|---:|---:|---:|---:|---:|'
run "vlpack (default)" "'$vlpack' build '{}' -o '{out}' -q"
run "vlpack --fast" "'$vlpack' build '{}' -o '{out}' -q --fast"
if [ "${VL_BENCH_SERIAL:-0}" = 1 ]; then
    run "vlpack -j 1" "'$vlpack' build '{}' -o '{out}' -q -j 1"
fi
run "gzip -6" "cat '{}'/* | gzip -6 >'{out}'"
run "xz -6 -T0" "cat '{}'/* | xz -6 -T0 >'{out}'"
