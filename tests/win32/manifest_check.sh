#!/usr/bin/env bash
# Both programs carry their application manifest, the loader finds it, and it is well-formed
# XML that asks for the highest rights the user has (an administrator elevated as themself, a
# standard user running as themself: never another account's), names the systems from Vista to
# 11, is aware of the system's DPI and asks for no other version of the common controls:
#   manifest_check.sh DUMP PROGRAM...
set -euo pipefail
. "$(dirname "$0")/wine-lib.sh"
dump=$1
shift
command -v xmllint >/dev/null || fail "xmllint (libxml2-utils) is missing"

# The value of an XPath over the manifest, the namespaces ignored.
query() {
    xmllint --xpath "$2" "$1" 2>/dev/null || true
}
el() { # the path of elements by their local names
    local path="" name
    for name in "$@"; do path="$path/*[local-name()='$name']"; done
    echo "$path"
}

for program in "$@"; do
    name=$(basename "$program")
    manifest=$VL_WINE_DIR/$name.manifest.xml
    wine "$dump" "$(winepath -w "$program")" >"$manifest" || fail "$name: no manifest resource"
    xmllint --noout "$manifest" || fail "$name: the manifest is not well-formed XML"
    [ "$(query "$manifest" "name(/*)")" = assembly ] || fail "$name: no assembly element"
    [ "$(query "$manifest" "namespace-uri(/*)")" = urn:schemas-microsoft-com:asm.v1 ] ||
        fail "$name: the assembly is not in the asm.v1 namespace"
    level=$(query "$manifest" \
        "string($(el assembly trustInfo security requestedPrivileges requestedExecutionLevel)/@level)")
    [ "$level" = highestAvailable ] || fail "$name: execution level '$level'"
    # One request only: a second element would leave the loader to choose.
    count=$(query "$manifest" \
        "count($(el assembly trustInfo security requestedPrivileges requestedExecutionLevel))")
    [ "$count" = 1 ] || fail "$name: $count execution levels"
    ids=$(query "$manifest" \
        "$(el assembly compatibility application supportedOS)/@Id" | tr -d ' ' | tr '\n' ' ')
    for id in e2011457-1546-43c5-a5fe-008deee3d3f0 35138b9a-5d96-4fbd-8e2d-a2440225f93a \
        4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38 1f676c76-80e1-4239-95bb-83d0f6d0da78 \
        8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a; do
        grep -qi "Id=\"{$id}\"" <<<"$ids" || fail "$name: no supportedOS {$id}"
    done
    dpi=$(query "$manifest" "string($(el assembly application windowsSettings dpiAware))")
    [ "$dpi" = true ] || fail "$name: dpiAware '$dpi'"
    # Common controls 6 would come as a dependency on Microsoft.Windows.Common-Controls.
    [ -z "$(query "$manifest" "$(el assembly dependency)")" ] ||
        fail "$name: the manifest has a dependency"
    echo "$name: the manifest asks for $level, DPI awareness and the systems from Vista on"
done
