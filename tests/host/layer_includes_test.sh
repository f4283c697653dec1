#!/bin/bash
# Checks that the includes of src/ run one way: a file of one layer names headers of its own
# layer and of the layers before it, never of a layer after it or beside it.
#   layer_includes_test.sh SRC LAYER...
# The layers come lowest first, as src/CMakeLists.txt lists them; "a|b" stand side by side.
set -u
src=$1
shift

declare -A rank
position=0
for group in "$@"; do
    IFS='|' read -r -a peers <<<"$group"
    for layer in "${peers[@]}"; do rank[$layer]=$position; done
    position=$((position + 1))
done

# allowed FILE_LAYER USED_LAYER: true when a file of the layer may include the used layer's
# headers.
allowed() {
    local own=$1 used=$2
    [ "$own" = "$used" ] && return 0
    [ -z "${rank[$used]+x}" ] && return 0  # not a layer of src/ (tools/, payload/)
    [ "${rank[$used]}" -lt "${rank[$own]}" ]
}

failures=0
cd "$src" || exit 2
while IFS= read -r file; do
    own=${file%%/*}
    [ -z "${rank[$own]+x}" ] && continue  # resources/ and the like hold no layer's code
    while IFS= read -r used; do
        if ! allowed "$own" "$used"; then
            echo "$file includes $used/: the $own layer may not use the $used layer"
            failures=$((failures + 1))
        fi
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file" | sort -u)
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

if [ "$failures" -gt 0 ]; then
    echo "$failures wrong-way includes; the layers, lowest first: $*"
    exit 1
fi
echo "every include of src/ runs one way: $*"
