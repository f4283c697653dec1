#!/bin/bash
# Another payload, without a change to the C++ sources: the project configured with
# -DVL_PAYLOAD_MANIFEST=tests/host/other_payload/manifest.toml describes the other product in
# the generated header, the resource strings and the uninstaller's list of names, and the code
# that reads them (the catalogue, registration, shortcuts, their removal) compiles against it.
# Only those files are built: the check takes seconds, not a whole build.
#
# usage: other_payload_check.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
manifest=$source_dir/tests/host/other_payload/manifest.toml

rm -rf "$work"
cmake -S "$source_dir" -B "$work" -G Ninja -DVL_TOOLS_ONLY=ON -DVL_SANITIZE=OFF \
    -DVL_PAYLOAD_MANIFEST="$manifest" >"$work.configure.log" 2>&1 || {
    cat "$work.configure.log"
    exit 1
}

failed=0
expect() {  # FILE TEXT: the generated file holds the text
    if ! grep -qF -- "$2" "$1"; then
        echo "FAIL: $(basename "$1") lacks: $2"
        failed=1
    fi
}
header=$work/generated/product/product.h
expect "$header" 'constexpr char kName[] = "Quilla";'
expect "$header" 'constexpr char kVersionText[] = "1.05";'
expect "$header" 'constexpr char kPublisher[] = "Ostrander Works";'
expect "$header" 'constexpr char kHomePage[] = "http://www.ostrander.example/quilla/";'
expect "$header" 'constexpr char kDefaultTargetFolder[] = "C:\\Program Files\\Quilla";'
expect "$header" 'constexpr char kProductKey[] = "SOFTWARE\\Ostrander\\Quilla";'
expect "$header" 'constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Quilla";'
expect "$header" 'constexpr char kAppPathKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\ql.exe";'
expect "$header" 'constexpr char kUninstallerFile[] = "_qlunins.exe";'
expect "$header" 'constexpr char kPipeDriverValue[] = "QuillaPipe";'
expect "$header" '{"Remove Quilla.lnk", "_qlunins.exe", false},'
expect "$header" '{1000, 1001, 1002, -1},  // always'
expect "$header" '= {"quilla", "voices", "patterns", "pipe", "songs", "looks", "always"};'
expect "$work/generated/product/product.rch" '#define VL_PRODUCT_NAME "Quilla"'
expect "$work/generated/product/product.rch" '#define VL_PIPE_DRIVER_NAME "Quilla Loop"'
expect "$work/generated/product/product.rch" '#define VL_COMPONENT_LABEL_1 "Voices"'
names=$work/src/uninstall/installed_names_list.cpp
expect "$names" '{InstalledName::kFile, "_qlunins.exe"},'
expect "$names" '{InstalledName::kFolder, "Patterns"},'
if grep -q 'Velmora' "$header" "$names"; then
    echo "FAIL: the other product's files still name Velmora"
    failed=1
fi

objects=()
for source in catalogue/component_catalogue system/registration system/shortcuts \
    uninstall/registration_removal uninstall/shortcut_removal ui/setup_sequence \
    ui/setup_arguments ui/setup_command_line; do
    objects+=("src/CMakeFiles/vl_${source%%/*}.dir/$source.cpp.o")
done
objects+=("src/CMakeFiles/vl_uninstall.dir/uninstall/installed_names_list.cpp.o")
if ! cmake --build "$work" --target "${objects[@]}" >"$work.build.log" 2>&1; then
    cat "$work.build.log"
    failed=1
fi

# A description that names a package the manifest lacks stops the configuration, and says so
# (in lines that CMake wraps where the paths make them long).
broken=$work.broken
rm -rf "$broken"
mkdir -p "$broken"
cp "$manifest" "$broken/manifest.toml"
sed 's/"packages": \[500\]/"packages": [500, 777]/' "$(dirname "$manifest")/product.json" \
    >"$broken/product.json"
if cmake -S "$source_dir" -B "$broken/build" -G Ninja -DVL_TOOLS_ONLY=ON -DVL_SANITIZE=OFF \
    -DVL_PAYLOAD_MANIFEST="$broken/manifest.toml" >"$broken.log" 2>&1; then
    echo "FAIL: a package missing from the manifest was accepted"
    failed=1
elif ! tr -s ' \n' ' ' <"$broken.log" | grep -q 'package 777 is not in'; then
    echo "FAIL: the configuration failed, but not for the missing package:"
    cat "$broken.log"
    failed=1
fi

[ "$failed" = 0 ] && echo "The other payload's product is described, compiled and checked"
exit "$failed"
