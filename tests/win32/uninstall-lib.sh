# Helpers for Wine test scripts that uninstall Velmora (sourced after wine-lib.sh; wine-env.sh
# has set the prefix and the display).
#
#   run_uninstaller WINDOWS_PATH yes|no SHOT_PREFIX
#       Starts "_vlunins.exe" as the uninstall entry would and answers it as a user: the first
#       window of the caption "Velmora 2.21 Uninstall" (the question, or the message that the
#       uninstall information is missing) gets Return for yes and Escape for no; every later
#       window of that caption gets Escape, which is OK for the closing message, "Don't
#       Restart" for the restart offer and nothing for the progress dialog. Each window is
#       photographed once, as SHOT_PREFIX-1.png, -2.png, ... The program's exit code is left
#       in uninstaller_status.
#   registered_uninstaller nt|9x
#       Prints the "UninstallString" of Velmora's uninstall entry under the family's root
#       (HKEY_CURRENT_USER on the NT family, HKEY_LOCAL_MACHINE on the other): what the system
#       starts to uninstall.
#   wait_for_finisher UNIX_FOLDER
#       Waits until the finisher has taken _vlunins.exe out of the folder and the Wine session
#       has ended, so that nothing of the uninstaller runs any more.
#   set_family nt|9x
#       Makes the prefix report the family to the uninstaller and the fixture, by their names:
#       Windows 98 for 9x, Wine's own NT version for nt.
#   next_start
#       Ends the Wine session and starts a new one. Wine applies what was scheduled for the
#       next start of the system (PendingFileRenameOperations, the "rename" section of
#       wininit.ini) when a session starts, as the system does when it restarts.
#   snapshot FOLDER [exact]
#       Writes the state an installation touches into FOLDER, one fact a line, sorted: the tree
#       of drive C:, the keys and values of the branches HKLM\Software, HKCU\Software and the
#       Session Manager's key, and the sections and lines of the profile files system.ini,
#       win.ini and wininit.ini. An empty key or section means what a missing one means, to the
#       system as to every program, and other tests of a shared prefix leave such empty lists
#       behind: they are left out, unless "exact" keeps them (a prefix of the test's own). The
#       profile files are compared by their text, not by their place in the tree, since the
#       start-up of the 95/98/Me family consumes wininit.ini (it stays as wininit.bak). The
#       registry is read from Wine's own text of it, without a program of the prefix: the
#       prefix's files once the session ended (it is awaited), or what VL_REGISTRY_SAVER saves
#       while a session is kept up. Keys Wine makes anew in each session (volatile) are not in
#       it, and links are their link values.
#   machine_changes BEFORE AFTER
#       The facts that went ("- FILE: fact") and came ("+ FILE: fact") from one snapshot to
#       the other, file by file.
#   same_machine BEFORE AFTER [IGNORED]
#       Fails with the changes unless two snapshots agree, but for the one change IGNORED.
#   no_product_keys [VENDOR_KEY]
#       Fails unless the product's own keys are gone, even where an empty key would do; the
#       company's key (Software\Kestrin) with them, unless VENDOR_KEY names the one to check
#       under both roots instead.
#
# For the uninstaller scripts of this folder (FAMILY UNINSTALLER FIXTURE OUTPUT_FOLDER):
#   uninstall_script_start FAMILY UNINSTALLER FIXTURE OUTPUT_FOLDER
#       Sets family, uninstaller, fixture, out (emptied), folder_windows, folder and
#       program_windows for the default installation folder, and the family for the run (set
#       back to nt at the exit, when a held file is released too).
#   hold_file WINDOWS_PATH [exclusive]
#       The fixture holds the file open (shared with nobody when exclusive) until release_file,
#       which lets it go and waits for the holder to end.
#
# wait_for_finisher and next_start wait for the Wine session to end by itself: they are for a
# session that is not kept up (the end-to-end driver keeps its own up and has its own helpers).

VL_UNINSTALL_CAPTION="Velmora 2.21 Uninstall"
uninstaller_status=

run_uninstaller() {
    local program=$1 answer=$2 shots=$3 status_file runner id last= shot=0 since=0 key sent
    status_file=$(mktemp)
    (
        status=0
        wine "$program" >/dev/null 2>&1 || status=$?
        echo "$status" >"$status_file"
    ) &
    runner=$!
    id=$(wait_window "$VL_UNINSTALL_CAPTION" 60) || fail "no window from $program"
    key=Escape
    [ "$answer" = yes ] && key=Return
    for _ in $(seq 1 1200); do
        if [ -n "$id" ] && [ "$id" != "$last" ]; then
            sleep 0.4 # painted
            shot=$((shot + 1))
            screenshot "$shots-$shot.png"
            send_keys "$id" "$key"
            last=$id
            sent=$key
            since=0
            key=Escape
        elif [ -n "$id" ] && [ $((++since)) -ge 20 ]; then
            # A window that stays up did not get the key (or is the progress dialog, which
            # ignores it): say it again.
            send_keys "$id" "$sent"
            since=0
        fi
        kill -0 "$runner" 2>/dev/null || break
        sleep 0.1
        id=$(xdotool search --name "^${VL_UNINSTALL_CAPTION}\$" 2>/dev/null | tail -n 1 || true)
    done
    kill -0 "$runner" 2>/dev/null && fail "$program did not end"
    wait "$runner" || true
    uninstaller_status=$(cat "$status_file")
    rm -f "$status_file"
}

registered_uninstaller() {
    local root=HKCU
    [ "$1" = 9x ] && root=HKLM
    wine reg query "$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Velmora" \
        /v UninstallString 2>/dev/null | from_code_page | tr -d '\r' |
        sed -n 's/^ *UninstallString *REG_SZ *//p'
}

wait_for_finisher() {
    local folder=$1
    for _ in $(seq 1 300); do
        [ -e "$folder/_vlunins.exe" ] || break
        sleep 0.1
    done
    [ -e "$folder/_vlunins.exe" ] && fail "the finisher did not delete $folder/_vlunins.exe"
    timeout 120 wineserver -w || fail "the Wine session did not end"
}

set_family() {
    local name
    for name in _vlunins.exe uninstall_fixture.exe; do
        if [ "$1" = 9x ]; then
            wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$name" /v Version /d win98 /f
        else
            wine reg delete "HKCU\\Software\\Wine\\AppDefaults\\$name" /f
        fi
    done >/dev/null 2>&1 || true
}

next_start() {
    timeout 120 wineserver -w || fail "the Wine session did not end"
    wine cmd.exe /c exit >/dev/null 2>&1 || true
    timeout 120 wineserver -w || fail "the Wine session did not end"
}

# Drops the keys that hold neither values nor subkeys from a registry text, until none is left;
# the text lists every key right before its subkeys.
without_empty_keys() {
    awk '
        /^\[/ { n++; key[n] = substr($0, 2, length($0) - 2); body[n] = ""; alive[n] = 1; next }
        n > 0 && $0 != "" { body[n] = body[n] $0 "\n" }
        n == 0 { print }
        END {
            do {
                changed = 0
                for (i = 1; i <= n; i++) {
                    if (!alive[i] || body[i] != "") continue
                    j = i + 1
                    while (j <= n && !alive[j]) j++
                    if (j <= n && index(key[j], key[i] "\\") == 1) continue
                    alive[i] = 0
                    changed = 1
                }
            } while (changed)
            for (i = 1; i <= n; i++)
                if (alive[i]) printf "[%s]\n%s\n", key[i], body[i]
        }'
}

# A registry text as facts: each key, and each value under its key, with the continuation lines
# of long data joined. Wine keeps the system parameters that programs set for the
# session only under "Temporary System Parameters" and makes them anew in every session.
registry_facts() {
    awk '
        /^\[/ {
            key = $0
            skip = index(key, "[HKEY_CURRENT_USER\\Software\\Wine\\Temporary System Parameters") == 1
            if (!skip) print key
            next
        }
        $0 == "" || key == "" { next }
        {
            line = $0
            while (line ~ /\\$/ && (getline more) > 0) {
                sub(/\\$/, "", line)
                sub(/^ +/, "", more)
                line = line more
            }
            if (!skip) print key " " line
        }' | LC_ALL=C sort
}

# A profile file as facts: each section, and each line under its section; exact is 1 for
# empty sections too.
profile_facts() {
    awk -v exact="$1" '
        /^\[/ { section = $0; if (exact) print section; next }
        $0 == "" { next }
        { print section " " $0; any = 1 }
        END { if (!any && !exact) print "<no file>" }' | LC_ALL=C sort
}

# The branches of the registry a snapshot holds, one a line: the root as an export names it,
# the branch under it, the file of the prefix that holds the root, and the snapshot's name.
registry_branches() {
    cat <<'BRANCHES'
HKEY_LOCAL_MACHINE|Software|system.reg|hklm-software
HKEY_CURRENT_USER|Software|user.reg|hkcu-software
HKEY_LOCAL_MACHINE|System\CurrentControlSet\Control\Session Manager|system.reg|session-manager
BRANCHES
}

# The keys of BRANCH under ROOT in Wine's own registry text (a root's file of the prefix, or a
# branch saved by RegSaveKey, whose names leave out the part SAVED), written as an export
# writes them: each key under its whole name before its subkeys, its values under it. Wine
# writes no key that holds subkeys only: such keys are written from their subkeys' names. The
# modification times and Wine's remarks ("#time=") are left out; the values stay in Wine's
# spelling, which a snapshot only compares with itself.
wine_registry_keys() {
    awk -v root="$1" -v branch="$2" -v saved="${3:-}" '
        function emit(name,   i, n, parts, path) {
            n = split(name, parts, "\\")
            path = ""
            for (i = 1; i <= n; i++) {
                path = path (i > 1 ? "\\" : "") parts[i]
                if (length(path) < length(branch) || (path in written)) continue
                written[path] = 1
                printf "\n[%s\\%s]\n", root, path
            }
        }
        BEGIN { lower = tolower(branch); keep = 0 }
        /^\[/ {
            name = $0
            sub(/^\[/, "", name)
            sub(/\] [0-9]+$/, "", name)
            gsub(/\\\\/, "\001", name)
            gsub(/\\\[/, "[", name)
            gsub(/\\\]/, "]", name)
            gsub(/\001/, "\\", name)
            if (saved != "") name = saved (name == "" ? "" : "\\" name)
            keep = tolower(name) == lower || index(tolower(name), lower "\\") == 1
            if (keep) emit(branch substr(name, length(branch) + 1))
            next
        }
        keep && /^[^#;]/ { print }'
}

# The branches as the session holds them, in Wine's text, to OUT/NAME.wreg: from the files of
# the prefix once the session has ended and written them, or, while the session is kept up
# (the end-to-end driver keeps its own), saved by VL_REGISTRY_SAVER, a program whose
# "save-registry HKLM|HKCU KEY FILE..." writes the branches at once.
save_registry_branches() {
    local out=$1 root branch file name args=()
    if [ -n "${VL_REGISTRY_SAVER:-}" ]; then
        while IFS='|' read -r root branch file name; do
            [ "$root" = HKEY_LOCAL_MACHINE ] && root=HKLM || root=HKCU
            args+=("$root" "$branch" "Z:${out//\//\\}\\$name.wreg")
        done < <(registry_branches)
        wine "$VL_REGISTRY_SAVER" save-registry "${args[@]}" >/dev/null 2>&1 ||
            fail "cannot save the registry"
        while IFS='|' read -r root branch file name; do
            wine_registry_keys "$root" "$branch" "$branch" <"$out/$name.wreg" >"$out/$name.reg"
        done < <(registry_branches)
    else
        timeout 120 wineserver -w || fail "the Wine session did not end"
        while IFS='|' read -r root branch file name; do
            wine_registry_keys "$root" "$branch" <"$WINEPREFIX/$file" >"$out/$name.reg"
        done < <(registry_branches)
    fi
    rm -f "$out"/*.wreg
}

snapshot() {
    local out=$1 exact=0 root branch name file
    [ "${2:-}" = exact ] && exact=1
    rm -rf "$out"
    mkdir -p "$out"
    (cd "$WINEPREFIX/drive_c" && find . -printf '%y %p\n' |
        grep -vE '^f \./windows/(system\.ini|win\.ini|wininit\.ini|wininit\.bak)$' |
        LC_ALL=C sort) >"$out/tree.txt"
    save_registry_branches "$out"
    while IFS='|' read -r root branch _ name; do
        # A text read wrongly would make every comparison pass: the branch itself must be there.
        grep -qixF "[$root\\$branch]" "$out/$name.reg" || fail "no key $root\\$branch read"
        if [ $exact = 1 ]; then
            registry_facts <"$out/$name.reg"
        else
            without_empty_keys <"$out/$name.reg" | registry_facts
        fi >"$out/$name.txt"
        rm -f "$out/$name.reg"
    done < <(registry_branches)
    for file in system.ini win.ini wininit.ini; do
        if [ -f "$WINEPREFIX/drive_c/windows/$file" ]; then
            tr -d '\r' <"$WINEPREFIX/drive_c/windows/$file" | profile_facts $exact
        else
            echo "<no file>"
        fi >"$out/$file.txt"
    done
}

machine_changes() {
    local before=$1 after=$2 name old new
    for name in $( (ls "$before" && ls "$after") | LC_ALL=C sort -u); do
        old=$before/$name new=$after/$name
        [ -f "$old" ] || old=/dev/null
        [ -f "$new" ] || new=/dev/null
        LC_ALL=C comm -23 "$old" "$new" | sed "s|^|- ${name%.txt}: |"
        LC_ALL=C comm -13 "$old" "$new" | sed "s|^|+ ${name%.txt}: |"
    done
}

same_machine() {
    local changes
    changes=$(machine_changes "$1" "$2" |
        if [ -n "${3:-}" ]; then grep -vxF -- "$3" || true; else cat; fi)
    [ -z "$changes" ] || fail "the machine differs:
$changes"
}

no_product_keys() {
    local vendor=${1:-'Software\Kestrin'} key
    for key in "HKCU\\$vendor" "HKLM\\$vendor" \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora' \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\vl.exe'; do
        ! wine reg query "$key" >/dev/null 2>&1 || fail "$key is still there"
    done
}

uninstall_script_start() {
    family=$1 uninstaller=$2 fixture=$3 out=$4
    rm -rf "$out"
    mkdir -p "$out"
    folder_windows='C:\Program Files\Velmora'
    folder="$WINEPREFIX/drive_c/Program Files/Velmora"
    program_windows="$folder_windows\\_vlunins.exe"
    ready=$out/hold.ready
    release=$out/hold.release
    trap 'touch "$release"; set_family nt' EXIT
    set_family "$family"
}

hold_file() {
    rm -f "$ready" "$release"
    wine "$fixture" hold "$1" "$(winepath -w "$ready")" "$(winepath -w "$release")" ${2:+"$2"} &
    holder=$!
    for _ in $(seq 1 300); do
        [ -e "$ready" ] && return 0
        sleep 0.1
    done
    fail "$1 is not held"
}

release_file() {
    touch "$release"
    wait "$holder"
}
