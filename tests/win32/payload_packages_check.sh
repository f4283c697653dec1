#!/usr/bin/env bash
# The packages that the Win32 build made decode to exactly the payload files the manifest names,
# with their times, and the payload has the shape the setup's figures rest on. Runs on the host.
#
#   payload_packages_check.sh VLPACK PACKAGES_DIR FILES_DIR LISTING
#
# LISTING is the build's reading of the manifest: "folder<TAB>id<TAB>name" and
# "file<TAB>id<TAB>source<TAB>name<TAB>time" lines. It prints the payload's figures.
set -euo pipefail
vlpack=$1 packages=$2 files=$3 listing=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ids=$(awk -F'\t' '{ print $2 }' "$listing" | awk '!seen[$0]++')
[ "$(echo $ids)" = "100 101 102 103 104 105 200 300 400 450 500 600 601 1000 1001 1002" ] ||
    fail "package ids: $(echo $ids)"

# vlpack's own checks: length, checksum, header, stream and every file's checksum.
package_files=()
for id in $ids; do package_files+=("$packages/p$id.bin"); done
"$vlpack" verify "${package_files[@]}" >/dev/null || fail "vlpack verify"

# Package 103 is the 24-byte package of one folder, "Work".
work_package=18000000028ffec5010000000000000004000000576f726b
[ "$(od -An -tx1 -v "$packages/p103.bin" | tr -d ' \n')" = "$work_package" ] ||
    fail "p103.bin is not the 24-byte package"

to_path() { printf '%s' "${1//\\//}"; }

for id in $ids; do
    out=$work/$id
    "$vlpack" extract "$packages/p$id.bin" -C "$out" >/dev/null || fail "vlpack extract p$id.bin"
    expected_files=$work/$id.files expected_folders=$work/$id.folders
    : >"$expected_files"
    : >"$expected_folders"
    while IFS=$'\t' read -r kind pid a b time; do
        [ "$pid" = "$id" ] || continue
        if [ "$kind" = folder ]; then
            to_path "$a" >>"$expected_folders"
            echo >>"$expected_folders"
            continue
        fi
        name=$(to_path "$b")
        echo "$name" >>"$expected_files"
        cmp -s "$out/$name" "$files/$a" || fail "package $id: $b differs from $a"
        [ "$(stat -c %Y "$out/$name")" = "$(date -u -d "$time" +%s)" ] ||
            fail "package $id: $b has not the time $time"
    done <"$listing"
    # Nothing more: the decoded files and folders are exactly the listed ones.
    diff <(sort "$expected_files") <(cd "$out" && find . -type f | sed 's|^\./||' | sort) >/dev/null ||
        fail "package $id: other files than the manifest lists"
    diff <(sort "$expected_folders") <(cd "$out" && find . -mindepth 1 -type d | sed 's|^\./||' | sort) \
        >/dev/null || fail "package $id: other folders than the manifest lists"
done

# The shape: every file has a byte; on the NT family (every package but 400) a full installation
# creates 27 folders and logs 72 files besides the uninstall program; the longest name has 41
# bytes; each pipe driver has its size and carries its description once, with its terminator.
awk -F'\t' '$1 == "file" { print $2 "\t" $3 }' "$listing" | while IFS=$'\t' read -r id source; do
    [ -s "$files/$source" ] || fail "$source is empty"
done
nt_folders=$(awk -F'\t' '$1 == "folder" && $2 != 400 { print tolower($3) }' "$listing" | sort -u | wc -l)
nt_files=$(awk -F'\t' '$1 == "file" && $2 != 400 && $2 != 1000' "$listing" | wc -l)
longest=$(awk -F'\t' '$1 == "file" { if (length($4) > n) n = length($4) } END { print n }' "$listing")
[ "$nt_folders" = 27 ] || fail "$nt_folders folders on the NT family, not 27"
[ "$nt_files" = 72 ] || fail "$nt_files logged files on the NT family, not 72"
[ "$longest" = 41 ] || fail "the longest file name has $longest bytes, not 41"
for driver in "generated/_vemop16.drv 4501" "programs/_vemop32.dll 45056"; do
    set -- $driver
    [ "$(stat -c %s "$files/$1")" = "$2" ] || fail "$1 is not $2 bytes"
    [ "$(grep -a -o 'Velmora MIDI pipe driver' "$files/$1" | wc -l)" = 1 ] ||
        fail "$1 does not carry the description exactly once"
    [ "$(grep -a -o -P 'Velmora MIDI pipe driver\x00' "$files/$1" | wc -l)" = 1 ] ||
        fail "$1: the description is not NUL-terminated"
done

# The figures.
printf '%-6s %8s %6s %10s %10s\n' package folders files bytes packed
total_bytes=0 total_packed=0 nt_bytes=0 nt_packed=0 other_bytes=0 other_packed=0
for id in $ids; do
    folders=$(awk -F'\t' -v id="$id" '$1 == "folder" && $2 == id' "$listing" | wc -l)
    count=0 bytes=0
    while IFS=$'\t' read -r source; do
        count=$((count + 1))
        bytes=$((bytes + $(stat -c %s "$files/$source")))
    done < <(awk -F'\t' -v id="$id" '$1 == "file" && $2 == id { print $3 }' "$listing")
    packed=$(stat -c %s "$packages/p$id.bin")
    printf '%-6s %8d %6d %10d %10d\n' "$id" "$folders" "$count" "$bytes" "$packed"
    total_bytes=$((total_bytes + bytes)) total_packed=$((total_packed + packed))
    [ "$id" = 400 ] || { nt_bytes=$((nt_bytes + bytes)) nt_packed=$((nt_packed + packed)); }
    [ "$id" = 450 ] || { other_bytes=$((other_bytes + bytes)) other_packed=$((other_packed + packed)); }
done
printf '%-6s %8s %6s %10d %10d\n' all "" "" "$total_bytes" "$total_packed"
printf '%-6s %8s %6s %10d %10d\n' NT "" "" "$nt_bytes" "$nt_packed"
printf '%-6s %8s %6s %10d %10d\n' 9x "" "" "$other_bytes" "$other_packed"
echo "NT family: $nt_folders folders, $nt_files logged files; longest name $longest bytes"
