#!/usr/bin/env bash
# vlpack as its users run it: packs a real folder and a description, reads the packages back
# byte for byte, and fails with a message that names the file and the reason.
set -euo pipefail
vlpack=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "--- a folder tree: this project's sources"
"$vlpack" build "$source_dir/src" -o "$work/src.bin"
"$vlpack" verify "$work/src.bin"
"$vlpack" list "$work/src.bin" >"$work/list"
grep -q '^folder  package$' "$work/list" || fail "list shows no folder 'package'"
"$vlpack" extract "$work/src.bin" -C "$work/out"
diff -r "$source_dir/src" "$work/out" || fail "the extracted tree differs"
probe=package/crc32.cpp
[ "$(stat -c %Y "$source_dir/src/$probe")" = "$(stat -c %Y "$work/out/$probe")" ] ||
    fail "the file time was not kept"
"$vlpack" build "$source_dir/src" -o "$work/again.bin" --fast
"$vlpack" verify "$work/again.bin" >/dev/null
"$vlpack" build "$source_dir/src" -o "$work/again.bin"
cmp "$work/src.bin" "$work/again.bin" || fail "the same folder gave different bytes"
"$vlpack" build "$source_dir/src" -o "$work/best.bin" --best -q
"$vlpack" verify "$work/best.bin" >/dev/null
[ "$(stat -c %s "$work/best.bin")" -lt "$(stat -c %s "$work/src.bin")" ] ||
    fail "--best packed no smaller than the default"
if "$vlpack" build "$source_dir/src" -o "$work/both.bin" --best --fast 2>/dev/null; then
    fail "--best and --fast were taken together"
fi

echo "--- a description with several packages"
mkdir -p "$work/payload/files/Osc"
printf 'saw wave\n' >"$work/payload/files/Osc/saw.vmd"
head -c 70000 /dev/urandom >"$work/payload/files/noise.raw"
cat >"$work/payload/manifest.toml" <<'TOML'
time = "2002-05-14T12:00:00Z"

[[package]]
id = 103
folders = ["Work"]

[[package]]
id = 200
folders = ['Standard', 'Standard\Osc']
[[package.file]]
source = "files/Osc/saw.vmd"
name = 'Standard\Osc\saw.vmd'
[[package.file]]
source = "files/noise.raw"
name = 'Standard\noise.raw'
time = 126658512000000000
TOML
(cd "$work" && "$vlpack" build payload/manifest.toml --id 103 -o p103.bin)
printf '\x18\x00\x00\x00\x02\x8f\xfe\xc5\x01\x00\x00\x00\x00\x00\x00\x00\x04\x00\x00\x00Work' |
    cmp - "$work/p103.bin" || fail "package 103 differs from its 24 bytes"
"$vlpack" build "$work/payload/manifest.toml" --id 200 -o "$work/p200.bin"
"$vlpack" list "$work/p200.bin" >"$work/list"
grep -qF '2002-05-14T12:00:00Z  Standard\Osc\saw.vmd' "$work/list" ||
    fail "list shows the wrong time or name"
"$vlpack" extract "$work/p200.bin" -C "$work/p200"
cmp "$work/payload/files/noise.raw" "$work/p200/Standard/noise.raw" || fail "noise.raw differs"

echo "--- threads, and names as long as a component may be"
"$vlpack" build "$source_dir/src" -o "$work/one.bin" -j 1 -q
"$vlpack" build "$source_dir/src" -o "$work/seven.bin" -j 7 -q
cmp "$work/one.bin" "$work/seven.bin" || fail "seven threads gave other bytes than one"
cmp "$work/one.bin" "$work/src.bin" || fail "one thread gave other bytes than the default"
# A thread beyond the blocks has nothing to parse: on one block, -j 1024 needs no more memory
# than -j 1 (it took a gigabyte when every thread was started).
peak_kb() {
    /usr/bin/time -f %M -o "$work/peak" "$@"
    cat "$work/peak"
}
one=$(peak_kb "$vlpack" build "$work/payload/files" -o "$work/j1.bin" -j 1 -q)
many=$(peak_kb "$vlpack" build "$work/payload/files" -o "$work/j1024.bin" -j 1024 -q)
cmp "$work/j1.bin" "$work/j1024.bin" || fail "-j 1024 gave other bytes than -j 1"
[ "$many" -lt $((one * 3 / 2)) ] || fail "-j 1024 on one block took $many KB, -j 1 $one KB"
long=$(printf 'n%.0s' $(seq 251)).vmd  # 255 bytes, the most a component may have here
mkdir "$work/long"
printf 'a long name\n' >"$work/long/$long"
"$vlpack" build "$work/long" -o "$work/$long" -q
"$vlpack" extract "$work/$long" -C "$work/long-out"
cmp "$work/long/$long" "$work/long-out/$long" || fail "the file of the long name differs"
compgen -G "$work/.vlpack-*" >/dev/null && fail "a temporary file was left behind"

echo "--- failures"
expect_failure() {  # expect_failure TEXT... -- COMMAND...
    local texts=()
    while [ "$1" != "--" ]; do
        texts+=("$1")
        shift
    done
    shift
    if "$@" 2>"$work/err" >/dev/null; then fail "'$*' succeeded"; fi
    for text in "${texts[@]}"; do
        grep -qF -- "$text" "$work/err" || { cat "$work/err" >&2; fail "no '$text' in the message"; }
    done
}
expect_failure "manifest.toml" "choose one with --id" -- \
    "$vlpack" build "$work/payload/manifest.toml" -o "$work/none.bin"
rm "$work/payload/files/Osc/saw.vmd"
expect_failure "manifest.toml:" "saw.vmd" "No such file" -- \
    "$vlpack" build "$work/payload/manifest.toml" --id 200 -o "$work/p200.bin"
[ -e "$work/none.bin" ] && fail "a failed build left an output"
compgen -G "$work/.vlpack-*" >/dev/null && fail "a failed build left a temporary file"
"$vlpack" verify "$work/p200.bin" >/dev/null || fail "a failed build damaged the earlier package"

cp "$work/p200.bin" "$work/bad.bin"
printf '\x55' | dd of="$work/bad.bin" bs=1 seek=200 conv=notrunc status=none
expect_failure "bad.bin" "package checksum" -- "$vlpack" verify "$work/bad.bin"
expect_failure "nothing extracted" -- "$vlpack" extract "$work/bad.bin" -C "$work/badout"
[ -e "$work/badout" ] && fail "a damaged package was extracted"
# A name that leaves the folder, with the checksum made right: the setup refuses such a
# package, and so does every command that reads one.
perl "$source_dir/tests/e2e/forge_package_name.pl" "$work/p200.bin" 'Standard\Osc\saw.vmd' \
    '..\..\..\..\evil.vmd' "$work/forged.bin"
for command in verify list; do
    expect_failure "forged.bin" "'..\..\..\..\evil.vmd'" "'..' component" -- \
        "$vlpack" "$command" "$work/forged.bin"
done
expect_failure "nothing extracted" -- "$vlpack" extract "$work/forged.bin" -C "$work/forgedout"
[ -e "$work/forgedout" ] && fail "a package with a forged name was extracted"
head -c 100 "$work/p200.bin" >"$work/short.bin"
expect_failure "short.bin" "differs from its size" -- "$vlpack" verify "$work/short.bin"
expect_failure "missing.bin" -- "$vlpack" verify "$work/missing.bin"
printf 'plain text, not a package\n' >"$work/text.bin"
expect_failure "text.bin" "not a package" -- "$vlpack" list "$work/text.bin"
"$vlpack" list "$work/text.bin" >"$work/list" 2>/dev/null || true
[ -s "$work/list" ] && fail "list summed up a file that is no package"

echo "--- the help: each subcommand once, nothing that needs the project's sources"
"$vlpack" --help >"$work/help"
for subcommand in build list verify extract; do
    [ "$(grep -c "^  $subcommand " "$work/help")" = 1 ] ||
        fail "--help lists '$subcommand' $(grep -c "^  $subcommand " "$work/help") times"
    "$vlpack" "$subcommand" --help >>"$work/help"
done
grep -nE 'README|\.md\b|src/|tools/' "$work/help" && fail "the help points into the source tree"
grep -q 'base = ' "$work/help" || fail "build --help does not describe the description file"

echo "--- progress: on a terminal only, over both readings of a build, verify and extract"
mkdir "$work/big"
head -c 3000000 "$vlpack" >"$work/big/big.dat"
"$vlpack" build "$work/big" -o "$work/big.bin" --fast 2>"$work/stderr"
"$vlpack" verify "$work/big.bin" >/dev/null 2>>"$work/stderr"
"$vlpack" extract "$work/big.bin" -C "$work/bigout" 2>>"$work/stderr"
[ -s "$work/stderr" ] && fail "progress on a pipe: $(od -c "$work/stderr" | head -n 3)"
if command -v script >/dev/null; then
    # script(1) gives the program a terminal and keeps what it wrote there.
    on_terminal() {
        script -qec "$*" /dev/null | tr '\r' '\n' >"$work/terminal"
    }
    on_terminal "'$vlpack' build '$work/big' -o '$work/big2.bin' --fast"
    # The first reading counts as much as the second: the display starts at 0 %. (How far
    # each display gets depends on the machine's speed.)
    grep -q 'packing .*big2.bin   0%' "$work/terminal" || fail "build shows no 0 %"
    on_terminal "'$vlpack' verify '$work/big.bin'"
    grep -qE 'verifying .*big.bin +[0-9]+%' "$work/terminal" ||
        fail "verify shows no percentage: $(cat "$work/terminal")"
    on_terminal "'$vlpack' extract '$work/big.bin' -C '$work/bigout2'"
    grep -qE 'decoding .*big.bin +[0-9]+%' "$work/terminal" ||
        fail "extract shows no percentage: $(cat "$work/terminal")"
    cmp "$work/big/big.dat" "$work/bigout2/big.dat" || fail "the large package extracted wrong"
fi
if "$vlpack" build 2>/dev/null; then fail "build without arguments succeeded"; fi
echo "vlpack: all checks passed"
