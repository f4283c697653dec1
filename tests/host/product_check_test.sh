#!/bin/bash
# The check of a product's files: each mistake in a description or a manifest is named at the
# file and line the team wrote. Every case edits one line of the small, valid product beside
# this script (product_check/) and expects one finding; then the project's configuration with
# such a product must stop and show the finding.
#
# usage: product_check_test.sh PRODUCT_CHECK SOURCE_DIR WORK_DIR
set -euo pipefail
check=$1
source_dir=$2
work=$3
fixture=$source_dir/tests/host/product_check

# file | sed script applied to it | a finding the check must print (among the others: one run
# names every mistake it can read past)
cases=(
    "product.json|s/\"Tallowby\",\$/\"Tallow?by\",/|product.json:2: 'name' is 'Tallow?by', a name the setup cannot make: it holds one of < > \" | ? *"
    "product.json|s/homePage/homepage/|product.json:5: unknown key 'homepage' in the product (did you mean 'homePage'?)"
    "product.json|/pipeDriverName/d|product.json:1: the product lacks 'pipeDriverName'"
    "product.json|s/\"customizeWarning\"/\"pipeDriverMarker\"/|product.json:25: 'pipeDriverMarker' is given twice in the product (first at line 23)"
    "product.json|s/\"minor\": 7/\"minor\": 100/|product.json:3: 'minor' is a whole number from 0 to 99"
    "product.json|s/\"major\": 3/\"major\": \"3\"/|product.json:3: 'major' is a number, not a string"
    "product.json|s/\"defaultFolder\": \"Tallowby\"/\"defaultFolder\": \"Tallowby.\"/|product.json:7: 'defaultFolder' is 'Tallowby.', a name the setup cannot make: a part ends in '.' or ' '"
    "product.json|s/\"workFolder\": \"Work\"/\"workFolder\": \"Work\\\\\\\\Old\"/|product.json:14: 'workFolder' is 'Work\\Old', a name the setup cannot make: it is one name, without '\\'"
    "product.json|s/\"Tallowby.lnk\"/\"CON.lnk\"/|product.json:27: 'link' is 'CON.lnk', a name the setup cannot make: a part is a device's name"
    "product.json|s/\"icon\": \"..\/..\/..\//\"icon\": \"/|product.json:8: the icon $fixture/src/resources/velmora.ico does not exist"
    "product.json|s/\"label\": \"Presets\"/\"label\": \"Pre\\\\\"sets\"/|product.json:32: 'label' is shown in a dialog: printable ASCII, not empty, without '\"' or '\\'"
    "product.json|s/\"description\": \"Its loops.\", //|product.json:33: component 2 lacks 'description'"
    "product.json|s/\"name\": \"always\", /\"name\": \"always\", \"label\": \"All\", /|product.json:37: unknown key 'label' in the program files' component (the seventh)"
    "product.json|/\"name\": \"songs\"/d|product.json:30: the setup has seven components (six to choose and the program files), not 6"
    "product.json|/^    { \"name\"/d|product.json:30: the setup has seven components (six to choose and the program files), not 0"
    "product.json|s/\"name\": \"songs\"/\"name\": \"Loops\"/|product.json:35: component name 'Loops' is given twice (first at line 33)"
    "product.json|/pipeDriverName/d;s/\"name\": \"songs\"/\"name\": \"Loops\"/|product.json:34: component name 'Loops' is given twice (first at line 32)"
    "product.json|s/\"name\": \"songs\"/\"name\": \"my songs\"/|product.json:35: component name 'my songs' is not one word"
    "product.json|s/\"packages\": \[500\]/\"packages\": []/|product.json:35: component 'songs' has no packages"
    "product.json|s/\"packages\": \[500\]/\"packages\": [500, 777]/|product.json:35: package 777 is not in case/manifest.toml"
    "product.json|s/\"packages\": \[600\]/\"packages\": [500]/|product.json:36: package 500 is in two components (first at line 35)"
    "product.json|s/\"licence\": 1002/\"licence\": 1001/|product.json:43: package 1001 is not in"
    "product.json|s/\"pipeDriver9x\": 400,/\"pipeDriver9x\": 500,/|product.json:40: package 500 is not among the packages of the fourth component"
    "product.json|s/\"uninstaller\": 1000,/\"uninstaller\": 600,/|product.json:42: package 600 is not among the packages of the seventh, always installed, component"
    "product.json|s/\"pipeDriver9x\": 400,/\"pipeDriver9x\": 400/|product.json:41: not JSON: expected '}'"
    "manifest.toml|s/'text\/f300.txt'/'text\/f3?0.txt'/;s/'f300.txt'/'f3?0.txt'/|manifest.toml:20: the setup cannot install the file 'f3?0.txt': it holds one of < > \" | ? *"
    "manifest.toml|s/name = 'f200.txt'/name = 'Größe.txt'/|manifest.toml:14: the setup cannot install the file 'Größe.txt': the build takes printable ASCII names only"
    "manifest.toml|s/name = 'f200.txt'/name = \"f200.txt\"/|manifest.toml:14: the build reads name in single quotes: 'f200.txt'"
    "manifest.toml|s/name = 'f200.txt'/nmae = 'f200.txt'/|manifest.toml:14: unknown key 'nmae' in a file"
    "manifest.toml|s/folders = \['Docs'\]/folders = ['Docs\/Old']/|manifest.toml:54: the setup cannot install the folder 'Docs/Old': it holds '/'"
    "manifest.toml|s/name = 'Docs\\\\Licence.txt'/name = 'Docs\\\\..\\\\Licence.txt'/|manifest.toml:57: the setup cannot install the file 'Docs\\..\\Licence.txt': a part is '.' or '..'"
    "manifest.toml|s/id = 600/id = 500/|manifest.toml:41: package 500 is listed twice (first at line 35)"
    "manifest.toml|s/id = 600/id = 70000/|manifest.toml:41: a package needs a whole-number id from 1 to 65535"
    "manifest.toml|s/id = 600/id = 0/|manifest.toml:41: a package needs a whole-number id from 1 to 65535"
    "manifest.toml|s/folders = \\['Docs'\\]/folders = ['Docs\\\\Old']/|manifest.toml:54: the folder 'Docs\\Old' needs its parent 'Docs' listed before it"
    "manifest.toml|s/folders = \\['Docs'\\]/folders = []/|manifest.toml:57: the file 'Docs\\Licence.txt' needs its folder 'Docs' among the package's folders"
    "manifest.toml|s/^time = .*/time = 2005-06-01 12:00:00/|manifest.toml:2: the build reads times as 2003-04-07T02:21:00Z"
    "manifest.toml|s/'programs\/_tbunins.exe'/'text\/_tbunins.exe'/|manifest.toml:48: '_tbunins.exe' is the uninstaller's name: only package 1000 installs it, from 'programs/_tbunins.exe' (the project's own uninstaller)"
    "manifest.toml|s/'programs\/_tbunins.exe'/'text\/_tbunins.exe'/|product.json:42: package 1000 does not install '_tbunins.exe' from 'programs/_tbunins.exe', the project's own uninstaller"
    "manifest.toml|s/name = 'f500.txt'/name = '_TBUNINS.EXE'/|manifest.toml:36: '_TBUNINS.EXE' is the uninstaller's name: only package 1000 installs it"
    "manifest.toml|s/^id = 200/id = 200]/|manifest.toml:11: Error while parsing"
)

failed=0
rm -rf "$work"
mkdir -p "$work"
cd "$work"
if ! "$check" "$fixture/product.json" "$fixture/manifest.toml" >valid.log 2>&1; then
    echo "FAIL: the valid product is refused:"
    cat valid.log
    failed=1
fi

for row in "${cases[@]}"; do
    IFS='|' read -r file edit expected <<<"$row"
    expected=${row#*|*|} # the finding may hold '|' itself
    rm -rf case
    mkdir case
    cp "$fixture/product.json" "$fixture/manifest.toml" case/
    sed -i "$edit" "case/$file"
    if cmp -s "case/$file" "$fixture/$file"; then
        echo "FAIL: the edit '$edit' changes nothing in $file"
        failed=1
        continue
    fi
    # The fixture's icon is named relative to the fixture's folder.
    sed -i "s|\"\.\./\.\./\.\./|\"$source_dir/|; s|\"icon\": \"src/|\"icon\": \"$fixture/src/|" case/product.json
    if "$check" case/product.json case/manifest.toml >case.log 2>&1; then
        echo "FAIL: accepted after '$edit' in $file"
        failed=1
    elif ! grep -qF -- "$expected" case.log; then
        echo "FAIL: after '$edit' in $file, expected: $expected"
        sed 's/^/    /' case.log
        failed=1
    fi
done

# The configuration runs the check first: a product name the setup cannot make a folder of
# stops it there, with the line.
mkdir bad
cp "$fixture/manifest.toml" bad/
sed "s/\"Tallowby\",\$/\"Tallow?by\",/; s|\"\.\./\.\./\.\./|\"$source_dir/|" "$fixture/product.json" \
    >bad/product.json
if cmake -S "$source_dir" -B bad/build -G Ninja -DVL_TOOLS_ONLY=ON -DVL_SANITIZE=OFF \
    -DVL_PAYLOAD_MANIFEST="$work/bad/manifest.toml" >bad.log 2>&1; then
    echo "FAIL: the configuration took a product named 'Tallow?by'"
    failed=1
elif ! grep -qF "$work/bad/product.json:2: 'name' is 'Tallow?by'" bad.log; then
    echo "FAIL: the configuration stopped, but not at the product's name:"
    cat bad.log
    failed=1
fi

[ "$failed" -eq 0 ] && echo "product_check: ${#cases[@]} mistakes, each named at its line"
exit "$failed"
