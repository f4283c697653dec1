# The end-to-end driver: setup.exe started under Wine and used as a person would, with the
# keyboard and the mouse (xdotool), and read back with e2e_probe.exe (sourced; wine-env.sh has
# set the display, VL_WINE_DIR and VL_WINE_SHARED).
#
#   e2e_init SETUP PROBE LISTING FILES OUT   the programs, the payload's listing and files, and
#                                            the folder for screenshots and results; the
#                                            product's texts and names come from the build's
#                                            generated description (E2E_PRODUCT, E2E_SHORTCUTS)
#   e2e_fresh_prefix NAME [FROM]             a prefix of the scenario's own in
#                                            VL_WINE_DIR/e2e/NAME: a copy of the run's pristine
#                                            prefix (or of the prefix FROM, a machine set up
#                                            already)
#   e2e_start nt|9x                          setup.exe started (9x: a copy reported as Windows 98)
#   e2e_report_as_9x NAME                    the prefix reports Windows 98 to programs of the name
#   e2e_launch PROGRAM ARGS...               another program of the prefix started likewise
#   e2e_wait_exit [SECONDS] [CODE]           the program ended, with exit code CODE (0)
#   e2e_wait_programs_ended [SECONDS]        nothing runs in the prefix but the system's own
#                                            programs (such as what a program left running)
#   e2e_next_start                           the session ended and started again, as the
#                                            computer restarts: what waits for it is done
#   e2e_wait_page MARKER                     waits until the front window shows the text (and
#                                            none of $E2E_FOREIGN_WORDS, when set)
#   e2e_keys KEY...  /  e2e_click ID         the keyboard, or the mouse on a control of the front
#                                            window
#   e2e_start_to_customize nt|9x             setup.exe started and led to the Customize page
#   e2e_exit_setup                           "E&xit Setup" on the page in front, Yes, and OK to
#                                            "Installation was not complete": the program ended
#   e2e_install_full nt|9x [FOLDER]          a whole installation through every page, declining
#                                            the restart; $E2E_ON_SPLASH and $E2E_ON_INSTALLING,
#                                            when set, are run while the splash and the
#                                            Installing dialog are up
#   e2e_verify_install nt|9x FOLDER [N]      files, times, log, registry, shortcuts and driver
#                                            (N: the driver's count in SharedDLLs, one
#                                            per folder that brought it); of the packages in
#                                            $E2E_PACKAGES only, when it is set
#   e2e_damaged_setup PACKAGE COPY           a copy of setup.exe with one byte of the package
#                                            changed
#   e2e_locale LOCALE CODE_PAGE              Wine started from now on in the locale (ja_JP,
#                                            zh_TW, made when missing), whose ANSI code page
#                                            is CODE_PAGE as iconv names it (CP932, CP950)
#
# No key ever reaches the restart offer but "&Don't Restart": under Wine a restart would end the
# Wine session.
. "$(dirname "${BASH_SOURCE[0]}")/../win32/wine-lib.sh"

# Functions that e2e_init runs once the product is known (the libraries built on this one add
# theirs).
E2E_ON_INIT=()

e2e_init() {
    E2E_SETUP=$(realpath "$1")
    E2E_PROBE=$(realpath "$2")
    E2E_LISTING=$(realpath "$3")
    E2E_FILES=$(realpath "$4")
    E2E_OUT=$(realpath -m "$5")
    mkdir -p "$E2E_OUT"
    E2E_PID=
    E2E_SHOT=0
    # The build that made the listing wrote the header: <build>/payload/manifest-listing.txt
    # and <build>/generated/product/product.h.
    e2e_read_product "$(dirname "$E2E_LISTING")/../generated/product/product.h"
    local hook
    for hook in "${E2E_ON_INIT[@]}"; do "$hook"; done
}

# The product as the build describes it: E2E_PRODUCT[kName], [kDefaultTargetFolder], ... (the
# header's constants, unescaped) and E2E_SHORTCUTS ("link|target", in order); then the texts
# and names that follow from it.
e2e_read_product() {
    local header=$1 assignments
    [ -f "$header" ] || fail "no product description $header"
    declare -gA E2E_PRODUCT=()
    E2E_SHORTCUTS=()
    assignments=$(perl "$(dirname "${BASH_SOURCE[0]}")/read_product.pl" "$header") ||
        fail "cannot read $header"
    eval "$assignments"
    local name=${E2E_PRODUCT[kName]:-}
    [ -n "$name" ] && [ ${#E2E_SHORTCUTS[@]} -gt 0 ] || fail "$header describes no product"
    E2E_CAPTION="$name ${E2E_PRODUCT[kVersionText]} Install"
    E2E_FOLDER=${E2E_PRODUCT[kDefaultTargetFolder]}
    E2E_WELCOME="text=Welcome to the $name installation program!"
    E2E_LICENSE="text=Please read the $name license agreement below."
    E2E_CUSTOMIZE="text=Please select the $name components to be installed."
    E2E_VISIT="text=Don't forget to visit $name home page\\nfor lots of patches and additional info."
    E2E_LEAVE="text=The $name setup is not complete.\\nAre you sure you want to leave?"
}

# The package the family leaves out: the other family's pipe driver.
e2e_skipped_package() {
    if [ "$1" = 9x ]; then
        echo "${E2E_PRODUCT[kPipeDriverNtPackage]}"
    else
        echo "${E2E_PRODUCT[kPipeDriver9xPackage]}"
    fi
}

# The payload's source of the licence: the file of the licence package.
e2e_licence_source() {
    awk -F'\t' -v id="${E2E_PRODUCT[kLicencePackage]}" '$1 == "file" && $2 == id { print $3; exit }' \
        "$E2E_LISTING"
}

# The locale is made once per run, under the folder the tests share, when the system lacks it;
# the pristine prefix is made before, in the locale of the other scenarios.
e2e_locale() {
    local name=$1.UTF-8
    e2e_template
    if ! locale -a 2>/dev/null | grep -qix "$1\\.utf-\\?8"; then
        export LOCPATH=$VL_WINE_SHARED/locales
        mkdir -p "$LOCPATH"
        (
            flock 9
            [ -f "$LOCPATH/$name/LC_CTYPE" ] ||
                localedef -i "$1" -f UTF-8 "$LOCPATH/$name" >"$LOCPATH/$name.log" 2>&1 || true
        ) 9>"$VL_WINE_SHARED/locales.lock"
        [ -f "$LOCPATH/$name/LC_CTYPE" ] ||
            fail "cannot make the locale $name: $(cat "$LOCPATH/$name.log")"
    fi
    export LANG=$name LC_ALL=$name
    WINE_CODE_PAGE=$2
}

e2e_log() {
    echo "[$(date +%H:%M:%S)] $*"
}

# The run's pristine prefix, made once (under a lock) and never used itself: each scenario runs
# in a copy of it.
e2e_template() {
    "$VL_WINE_ENV" pristine "$VL_WINE_SHARED" >/dev/null || fail "no pristine prefix"
}

e2e_fresh_prefix() {
    E2E_NAME=$1
    local from=${2:-$VL_WINE_SHARED/pristine/prefix}
    [ -n "${2:-}" ] || e2e_template
    E2E_DIR=$VL_WINE_DIR/e2e/$E2E_NAME
    rm -rf "$E2E_DIR"
    mkdir -p "$E2E_DIR"
    cp -a --reflink=auto "$from" "$E2E_DIR/prefix"
    export WINEPREFIX=$E2E_DIR/prefix
    E2E_SHOTS=$E2E_OUT/$E2E_NAME
    rm -rf "$E2E_SHOTS"
    mkdir -p "$E2E_SHOTS"
    E2E_SHOT=0
    trap e2e_cleanup EXIT
    e2e_start_session
    e2e_log "scenario $E2E_NAME in $WINEPREFIX"
}

# The session stays up between the programs, so that the probe answers within a fraction of
# the splash's two seconds; the server then writes the registry into the prefix only when it
# ends, and the probe saves what a snapshot reads (VL_REGISTRY_SAVER, uninstall-lib.sh).
e2e_start_session() {
    export VL_REGISTRY_SAVER=$E2E_PROBE
    wineserver -p
    wine "$E2E_PROBE" windows >/dev/null 2>&1 || true
}

# The wineserver writes the registry to the prefix when it is ended; a new session starts with
# Wine's start-up, which does what the system does when it starts (PendingFileRenameOperations,
# the "rename" section of wininit.ini).
e2e_next_start() {
    wineserver -k 2>/dev/null || true
    e2e_start_session
    e2e_log "the session started again"
}

# Ends what the scenario started; the copied prefix goes unless the scenario failed.
e2e_cleanup() {
    local status=$?
    if [ -n "${E2E_PID:-}" ] && kill -0 "$E2E_PID" 2>/dev/null; then
        kill "$E2E_PID" 2>/dev/null || true
    fi
    wineserver -k 2>/dev/null || true
    if [ $status -eq 0 ]; then
        rm -rf "$E2E_DIR/prefix"
    else
        e2e_log "kept $E2E_DIR for a look; screenshots in $E2E_SHOTS"
    fi
}

# The Windows name of a host path.
e2e_winpath() {
    winepath -w "$1" 2>/dev/null | tr -d '\r'
}

e2e_host_path() {
    winepath -u "$1" 2>/dev/null | tr -d '\r'
}

# The setup as the family runs it, in $E2E_FAMILY_SETUP: for 9x a copy named setup-9x.exe,
# which the prefix reports Windows 98 to.
e2e_family_setup() {
    E2E_FAMILY_SETUP=$E2E_SETUP
    if [ "$1" = 9x ]; then
        E2E_FAMILY_SETUP=$E2E_DIR/setup-9x.exe
        cp "$E2E_SETUP" "$E2E_FAMILY_SETUP"
        e2e_report_as_9x setup-9x.exe
    fi
}

e2e_start() {
    e2e_family_setup "$1"
    e2e_launch "$E2E_FAMILY_SETUP"
}

e2e_report_as_9x() {
    wine reg add "HKCU\\Software\\Wine\\AppDefaults\\$1" /v Version /d win98 /f >/dev/null 2>&1 ||
        fail "cannot report Windows 98 to $1"
}

# Any program of the prefix (a Windows or a host path), started in the background; e2e_running
# and e2e_wait_exit follow it as they follow setup.exe.
e2e_launch() {
    rm -f "$E2E_DIR/setup.status"
    (
        status=0
        wine "$@" >"$E2E_DIR/setup.log" 2>&1 || status=$?
        echo $status >"$E2E_DIR/setup.status"
    ) &
    E2E_PID=$!
    e2e_log "started $*"
}

e2e_running() {
    [ ! -f "$E2E_DIR/setup.status" ]
}

# The copies of the pipe driver in the system folder, one name a line, sorted.
e2e_driver_files() {
    (cd "$WINEPREFIX/drive_c/windows/system32" && compgen -G 'vemopi*' || true) | LC_ALL=C sort
}

# Runs the command given (one that starts an installation with e2e_launch) again and again
# until a kill -9 lands in its driver step: after its copy of the driver appeared in the system
# folder and before its journal in TARGET (a host path) holds the commit record. The run is over
# in a moment, so a kill may come too late, after the commit: that attempt is logged and another
# made. Sets E2E_KILL_ATTEMPT, E2E_DRIVERS_BEFORE (the copies before the run that was killed) and
# E2E_KILLED_JOURNAL (its journal, without CRs).
#
#   e2e_kill_in_driver_step TARGET COMMAND [ARGS...]
e2e_kill_in_driver_step() {
    local target=$1 attempt child
    shift
    for attempt in $(seq 1 15); do
        E2E_DRIVERS_BEFORE=$(e2e_driver_files)
        "$@"
        # The program's process is the child of the launch (the Wine loader becomes it).
        child=
        for _ in $(seq 1 400); do
            child=$(ps -o pid= --ppid "$E2E_PID" 2>/dev/null | head -1 | tr -d ' ')
            [ -n "$child" ] && break
        done
        [ -n "$child" ] || fail "the setup's process is not found"
        while e2e_running; do
            if [ "$(e2e_driver_files)" != "$E2E_DRIVERS_BEFORE" ]; then
                kill -9 "$child" 2>/dev/null || true
                break
            fi
        done
        for _ in $(seq 1 300); do e2e_running || break; sleep 0.1; done
        E2E_PID=
        [ -f "$target/_vlunins.jnl" ] || continue
        E2E_KILLED_JOURNAL=$(tr -d '\r' <"$target/_vlunins.jnl")
        if grep -qx C <<<"$E2E_KILLED_JOURNAL"; then
            e2e_log "the kill at attempt $attempt came after the run had completed"
            continue
        fi
        E2E_KILL_ATTEMPT=$attempt
        return 0
    done
    fail "no kill landed in the driver step"
}

# Waits for setup.exe to end; its exit code must be 0, or the one given.
e2e_wait_exit() {
    local timeout=${1:-30} expected=${2:-0}
    for _ in $(seq 1 $((timeout * 10))); do
        if ! e2e_running; then
            E2E_PID=
            local status
            status=$(cat "$E2E_DIR/setup.status")
            [ "$status" = "$expected" ] ||
                fail "the program ended with exit code $status, not $expected"
            e2e_log "the program ended with exit code $status"
            return 0
        fi
        sleep 0.1
    done
    e2e_windows >"$E2E_DIR/windows.txt"
    fail "setup.exe still runs after ${timeout}s; its windows: $(cat "$E2E_DIR/windows.txt")"
}

# The programs of the prefix that are not the system's own (those in C:\windows), one command
# line a line: the processes with its WINEPREFIX whose command line starts with a Windows
# path, as Wine shows the programs it runs.
e2e_programs() {
    local process
    for process in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null <"$process/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" ||
            continue
        tr '\0' ' ' 2>/dev/null <"$process/cmdline" || true
        echo
    done | grep -E '^[A-Za-z]:\\' | grep -viE '^C:\\windows\\' || true
}

e2e_wait_programs_ended() {
    local timeout=${1:-30} running
    for _ in $(seq 1 $((timeout * 10))); do
        running=$(e2e_programs)
        [ -n "$running" ] || return 0
        sleep 0.1
    done
    fail "still running after ${timeout}s: $running"
}

# Every window of the setup, front first (see e2e_probe.cpp).
e2e_windows() {
    wine "$E2E_PROBE" windows 2>/dev/null | from_code_page | tr -d '\r'
}

# The front window and its controls.
e2e_front() {
    e2e_windows | awk '/^window /{ n++ } n == 1'
}

# Waits until the front window shows the marker (a fixed string anywhere in its listing, or
# with "re:" an extended regular expression) and keeps its listing in $E2E_DIR/front.txt for the
# checks that follow.
e2e_wait_page() {
    local marker=$1 timeout=${2:-30} front
    local match=(grep -qF -- "$marker")
    [ "${marker#re:}" = "$marker" ] || match=(grep -qE -- "${marker#re:}")
    for _ in $(seq 1 $((timeout * 4))); do
        front=$(e2e_front)
        if "${match[@]}" <<<"$front"; then
            printf '%s\n' "$front" >"$E2E_DIR/front.txt"
            e2e_expect_no_foreign_words
            return 0
        fi
        e2e_running || fail "setup.exe ended while waiting for '$marker'"
        sleep 0.25
    done
    screenshot "$E2E_SHOTS/timeout.png" || true
    fail "no window with '$marker' after ${timeout}s; front window: $front"
}

# With $E2E_FOREIGN_WORDS set (an extended regular expression), no page may show a match: the
# words of another product, which this one's setup must not speak.
e2e_expect_no_foreign_words() {
    [ -n "${E2E_FOREIGN_WORDS:-}" ] || return 0
    local found
    found=$(grep -oE -- "$E2E_FOREIGN_WORDS" "$E2E_DIR/front.txt" | sort -u | tr '\n' ' ') || true
    [ -z "$found" ] || fail "the window shows another product's words: $found"
}

# A field of a control of the front window as last read: e2e_field ID NAME.
e2e_field() {
    local id=$1 name=$2
    awk -v id="id=$id" -v name="$name" '
        $1 == "control" && $2 == id {
            if (name == "text") { sub(/^.* text=/, ""); print; exit }
            for (i = 3; i <= NF; i++) if (index($i, name "=") == 1) { print substr($i, length(name) + 2); exit }
        }' "$E2E_DIR/front.txt"
}

# The text of a control as the probe escapes it (\r, \n, \\).
e2e_text() {
    e2e_field "$1" text
}

e2e_expect_text() {
    local id=$1 expected=$2 actual
    actual=$(e2e_text "$id")
    [ "$actual" = "$expected" ] || fail "control $id shows '$actual', not '$expected'"
}

e2e_expect_field() {
    local id=$1 name=$2 expected=$3 actual
    actual=$(e2e_field "$id" "$name")
    [ "$actual" = "$expected" ] || fail "control $id: $name is '$actual', not '$expected'"
}

e2e_focused_id() {
    awk '$1 == "control" && / focus=1 / { sub(/^id=/, "", $2); print $2; exit }' "$E2E_DIR/front.txt"
}

# A screenshot of the screen as it is now, numbered in the order of the scenario.
e2e_shot() {
    E2E_SHOT=$((E2E_SHOT + 1))
    local shot
    shot=$(printf '%s/%02d-%s.png' "$E2E_SHOTS" "$E2E_SHOT" "$1")
    sleep "${2:-0.3}" # the page has painted itself
    screenshot "$shot"
    e2e_log "screenshot $shot"
}

e2e_refuse_restart_keys() {
    grep -qF 'text=&Restart Now' "$E2E_DIR/front.txt" || return 0
    local key
    for key in "$@"; do
        [ "$key" = alt+d ] || fail "refusing to send '$key' to the restart offer"
    done
}

# The X window of the front window: the one with its position and size.
e2e_front_x_window() {
    local geometry id
    geometry=$(awk '$1 == "window" {
        for (i = 2; i <= NF; i++) { split($i, kv, "="); v[kv[1]] = kv[2] }
        print v["x"] "," v["y"] "," v["w"] "," v["h"]; exit }' "$E2E_DIR/front.txt")
    for id in $(xdotool search --name "^${E2E_CAPTION}\$" 2>/dev/null); do
        local X Y WIDTH HEIGHT
        eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
        if [ "$X,$Y,$WIDTH,$HEIGHT" = "$geometry" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# --sync waits for a change of focus, which never comes when the window has it already.
e2e_focus_x_window() {
    timeout 3 xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1"
}

# Keys to the front window, as a keyboard sends them: the window takes the input focus, then
# the keys go through the X test extension.
e2e_keys() {
    e2e_refuse_restart_keys "$@"
    local id
    id=$(e2e_front_x_window) || fail "no X window for the front window"
    e2e_focus_x_window "$id"
    xdotool key --delay 60 "$@"
    e2e_log "keys $*"
}

# Typing into the control that has the focus.
e2e_type() {
    local id
    id=$(e2e_front_x_window) || fail "no X window for the front window"
    e2e_focus_x_window "$id"
    xdotool type --delay 40 -- "$1"
    e2e_log "typed $1"
}

# A click of the left mouse button in the middle of a control of the front window.
e2e_click() {
    local id=$1 x y w h
    [ "$(e2e_text "$id")" != "&Restart Now" ] || fail "refusing to click '&Restart Now'"
    x=$(e2e_field "$id" x) y=$(e2e_field "$id" y) w=$(e2e_field "$id" w) h=$(e2e_field "$id" h)
    [ -n "$x" ] || fail "no control $id in the front window"
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 click 1
    e2e_log "click on control $id ($(e2e_text "$id"))"
}

# Waits until the front window no longer shows the marker (a page has ended).
e2e_wait_gone() {
    local marker=$1 timeout=${2:-20}
    for _ in $(seq 1 $((timeout * 4))); do
        e2e_front | grep -qF -- "$marker" || return 0
        sleep 0.25
    done
    fail "'$marker' is still in front after ${timeout}s"
}

# --- The pages, by what only they show (those that name the product: e2e_read_product)

E2E_SPLASH="text=Setup is initializing..."
E2E_DIRECTORY="text=Bro&wse..."
E2E_ABOUT="text=The setup has collected all necessary information."
E2E_INSTALLING="class=msctls_progress32"
E2E_RESTART="text=&Don't Restart"
E2E_NOT_COMPLETE="text=Installation was not complete"

# The payload's file, escaped as the probe prints texts.
e2e_escaped_file() {
    perl -0777 -pe 's/\\/\\\\/g; s/\r/\\r/g; s/\n/\\n/g' "$1"
}

# The size in kilobytes that the selection of every component needs on disk: every file in
# whole clusters of 32 K; the family's driver package only.
e2e_required_k() {
    local family=$1 skip total=0
    skip=$(e2e_skipped_package "$family")
    while IFS=$'\t' read -r kind id source _ _; do
        [ "$kind" = file ] && [ "$id" != "$skip" ] || continue
        local size
        size=$(stat -c %s "$E2E_FILES/$source")
        total=$((total + (size + 32767) / 32768 * 32768))
    done <"$E2E_LISTING"
    echo $((total / 1024))
}

# setup.exe started, Welcome proceeded and the licence accepted: the Customize page is up.
e2e_start_to_customize() {
    e2e_start "$1"
    e2e_wait_page "$E2E_WELCOME"
    e2e_keys Return
    e2e_wait_page "$E2E_LICENSE"
    e2e_keys alt+a
    e2e_wait_page "$E2E_CUSTOMIZE"
}

e2e_exit_setup() {
    e2e_keys alt+x
    e2e_wait_page "$E2E_LEAVE"
    e2e_keys Return
    e2e_wait_page "$E2E_NOT_COMPLETE"
    e2e_keys Return
    e2e_wait_exit
}

# A whole installation through every page with the keyboard and the mouse, into FOLDER when
# given (typed on the Directory page), declining the restart at the end. Screenshots of every
# page go to $E2E_SHOTS.
e2e_install_full() {
    local family=$1 folder=${2:-} required
    required=$(e2e_required_k "$family")
    e2e_start "$family"

    e2e_wait_page "$E2E_SPLASH"
    e2e_shot splash 0 # it is up for two seconds only
    ${E2E_ON_SPLASH:-:}
    e2e_wait_page "$E2E_WELCOME"
    [ "$(e2e_focused_id)" = 1 ] || fail "Welcome: the focus is on $(e2e_focused_id), not Proceed"
    e2e_shot welcome
    e2e_keys Return

    e2e_wait_page "$E2E_LICENSE"
    e2e_expect_text 100 "$(e2e_escaped_file "$E2E_FILES/$(e2e_licence_source)")"
    [ "$(e2e_focused_id)" = 100 ] || fail "License: the focus is not in the licence text"
    e2e_shot license
    e2e_click 1 # "I &Accept"

    e2e_wait_page "$E2E_CUSTOMIZE"
    local box
    for box in 100 101 102 103 104 105; do
        e2e_expect_field $box checked 1
        e2e_expect_field $box enabled 1
    done
    e2e_expect_text 200 "Total $required K"
    e2e_shot customize
    e2e_keys Return # "&Next >" has the focus

    e2e_wait_page "$E2E_DIRECTORY"
    if [ -n "$folder" ]; then
        e2e_click 100
        e2e_keys End shift+Home BackSpace
        e2e_type "$folder"
        e2e_wait_page "text=${folder//\\/\\\\}"
    fi
    e2e_expect_text 200 "Available on C:"
    e2e_expect_text 203 "$required K"
    e2e_shot directory
    e2e_keys alt+n

    e2e_wait_page "$E2E_ABOUT"
    for box in 100 101 102 103 104 105; do e2e_expect_text $box Install; done
    local shown
    shown=$(e2e_text 200)
    e2e_log "AboutToInstall: $shown"
    e2e_shot about-to-install
    ${E2E_ON_ABOUT:-:}
    e2e_keys alt+s

    # The installation may be over before the probe sees its dialog; scenarios whose
    # installation is held (setup_paced) take the Installing page's screenshot and act on it.
    e2e_wait_page "re:class=msctls_progress32|text=Don't forget to visit ${E2E_PRODUCT[kName]} home page" 240
    if grep -qF -- "$E2E_INSTALLING" "$E2E_DIR/front.txt"; then
        e2e_shot installing
        ${E2E_ON_INSTALLING:-:}
        e2e_wait_page "$E2E_VISIT" 240
    fi
    e2e_shot visit-home-page
    e2e_keys Return
    e2e_wait_page "$E2E_RESTART"
    e2e_shot restart-offer
    e2e_keys alt+d
    e2e_wait_exit
}

# --- What an installation leaves

# The product's Start-menu folder, wherever the shell keeps the Programs folder; empty when
# there is none.
e2e_start_menu_folder() {
    find "$WINEPREFIX/drive_c" -type d -path "*Start Menu/Programs/${E2E_PRODUCT[kStartMenuFolder]}" |
        head -n 1
}

e2e_reg_value() { # KEY NAME: the data of a value, empty when missing
    # The name goes through the environment: awk -v would take its backslashes as escapes.
    wine reg query "$1" /v "$2" 2>/dev/null | from_code_page | tr -d '\r' |
        E2E_NAME_WANTED=$2 awk '$1 == ENVIRON["E2E_NAME_WANTED"] { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print; exit }'
}

e2e_reg_typed() { # KEY NAME: "TYPE|DATA" of a value, empty when missing
    wine reg query "$1" /v "$2" 2>/dev/null | from_code_page | tr -d '\r' |
        E2E_NAME_WANTED=$2 awk '$1 == ENVIRON["E2E_NAME_WANTED"] { type = $2; sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print type "|" $0; exit }'
}

e2e_expect_reg_typed() { # KEY NAME TYPE DATA (a REG_DWORD as reg prints it: 0x1)
    local actual
    actual=$(e2e_reg_typed "$1" "$2")
    [ "$actual" = "$3|$4" ] || fail "$1\\$2 is '$actual', not '$3|$4'"
}

# The kilobytes the installed packages take in whole 32768-byte clusters per file, as the
# Customize page counts them: every chosen package of the listing but the one skipped.
e2e_estimated_kilobytes() {
    local skip=$1 kind id a bytes=0 size
    while IFS=$'\t' read -r kind id a _; do
        [ "$kind" = file ] && [ "$id" != "$skip" ] && e2e_chosen "$id" || continue
        size=$(stat -c %s "$E2E_FILES/$a")
        bytes=$((bytes + (size + 32767) / 32768 * 32768))
    done <"$E2E_LISTING"
    echo $(((bytes + 1023) / 1024))
}

e2e_reg_default() { # KEY: its default value
    wine reg query "$1" /ve 2>/dev/null | from_code_page | tr -d '\r' |
        awk '/REG_SZ/ { sub(/^.*REG_SZ[ \t]+/, ""); print; exit }'
}

e2e_expect_reg() {
    local key=$1 name=$2 expected=$3 actual
    actual=$(e2e_reg_value "$key" "$name")
    [ "$actual" = "$expected" ] || fail "$key\\$name is '$actual', not '$expected'"
}

# The package is one the installation chose: every package, unless $E2E_PACKAGES lists them.
e2e_chosen() {
    [ -z "${E2E_PACKAGES:-}" ] || [[ " $E2E_PACKAGES " == *" $1 "* ]]
}

# The log an installation into the folder writes: the log itself, then each package's folders
# and files in catalogue order, each once (the uninstall program's own files are not logged).
e2e_expected_log() {
    local family=$1 folder=$2 skip uninstaller=${E2E_PRODUCT[kUninstallProgramPackage]}
    skip=$(e2e_skipped_package "$family")
    {
        printf 'file\t%s\\%s\n' "$folder" "${E2E_PRODUCT[kUninstallLogFile]}"
        while IFS=$'\t' read -r kind id a b _; do
            [ "$id" != "$skip" ] && e2e_chosen "$id" || continue
            case $kind in
            folder) printf 'folder\t%s\\%s\n' "$folder" "$a" ;;
            file) [ "$id" = "$uninstaller" ] || printf 'file\t%s\\%s\n' "$folder" "$b" ;;
            esac
        done <"$E2E_LISTING"
    } | awk -F'\t' '!seen[tolower($0)]++ { print $1 " " $2 }'
}

e2e_verify_install() {
    local family=$1 folder=$2 installations=${3:-1} skip driver_source=_vemop32.dll
    local driver=vemopipe.dll name=${E2E_PRODUCT[kName]} product_key=${E2E_PRODUCT[kProductKey]}
    skip=$(e2e_skipped_package "$family")
    if [ "$family" = 9x ]; then
        driver_source=_vemop16.drv driver=vemopipe.drv
    fi
    local target
    target=$(e2e_host_path "$folder")
    [ -d "$target" ] || fail "no folder $folder"

    # Every file with its bytes and its time; nothing else beside the log.
    local expected=$E2E_DIR/expected-files.txt actual=$E2E_DIR/actual-files.txt
    : >"$expected"
    while IFS=$'\t' read -r kind id a b time; do
        [ "$id" != "$skip" ] && e2e_chosen "$id" || continue
        if [ "$kind" = folder ]; then
            [ -d "$target/${a//\\//}" ] || fail "no folder $a"
            echo "${a//\\//}/" >>"$expected"
            continue
        fi
        [ "$b" != "$driver_source" ] || continue # moved into the system folder
        local file=$target/${b//\\//}
        cmp -s "$file" "$E2E_FILES/$a" || fail "$b differs from the payload's $a"
        [ "$(stat -c %Y "$file")" = "$(date -u -d "$time" +%s)" ] || fail "$b is not of $time"
        echo "${b//\\//}" >>"$expected"
    done <"$E2E_LISTING"
    echo "${E2E_PRODUCT[kUninstallLogFile]}" >>"$expected"
    (cd "$target" && find . -mindepth 1 \( -type d -printf '%P/\n' -o -printf '%P\n' \)) |
        sort >"$actual"
    sort -u "$expected" -o "$expected"
    diff "$expected" "$actual" >"$E2E_DIR/files.diff" ||
        fail "the installed files differ from the payload: $(cat "$E2E_DIR/files.diff")"

    # The uninstall log.
    wine "$E2E_PROBE" log "$folder\\${E2E_PRODUCT[kUninstallLogFile]}" 2>/dev/null \
        >"$E2E_DIR/log.bytes" || fail "${E2E_PRODUCT[kUninstallLogFile]} is no uninstall log"
    from_code_page <"$E2E_DIR/log.bytes" | tr -d '\r' >"$E2E_DIR/log.txt"
    e2e_expected_log "$family" "$folder" >"$E2E_DIR/expected-log.txt"
    diff "$E2E_DIR/expected-log.txt" "$E2E_DIR/log.txt" >"$E2E_DIR/log.diff" ||
        fail "${E2E_PRODUCT[kUninstallLogFile]} differs: $(cat "$E2E_DIR/log.diff")"

    # The registry.
    local uninstall=${E2E_PRODUCT[kUninstallKey]} uninstaller=${E2E_PRODUCT[kUninstallerFile]}
    if [ "$family" = nt ]; then uninstall="HKCU\\$uninstall"; else uninstall="HKLM\\$uninstall"; fi
    e2e_expect_reg "$uninstall" DisplayName "$name"
    e2e_expect_reg "$uninstall" UninstallString "$folder\\$uninstaller"
    e2e_expect_reg "$uninstall" QuietUninstallString "\"$folder\\$uninstaller\" /S"
    # What the list of programs shows, with the types it reads them as.
    local home_page
    home_page=$(sed -n 's/^URL=//p' "$E2E_FILES/product/${E2E_PRODUCT[kHomePageShortcutFile]}" |
        tr -d '\r')
    e2e_expect_reg_typed "$uninstall" DisplayVersion REG_SZ "${E2E_PRODUCT[kVersionText]}"
    e2e_expect_reg_typed "$uninstall" Publisher REG_SZ "${E2E_PRODUCT[kPublisher]}"
    e2e_expect_reg_typed "$uninstall" DisplayIcon REG_SZ "$folder\\${E2E_PRODUCT[kProgramFile]}"
    e2e_expect_reg_typed "$uninstall" InstallLocation REG_SZ "$folder"
    e2e_expect_reg_typed "$uninstall" EstimatedSize REG_DWORD \
        "$(printf '0x%x' "$(e2e_estimated_kilobytes "$skip")")"
    e2e_expect_reg_typed "$uninstall" URLInfoAbout REG_SZ "$home_page"
    e2e_expect_reg_typed "$uninstall" NoModify REG_DWORD 0x1
    e2e_expect_reg_typed "$uninstall" NoRepair REG_DWORD 0x1
    e2e_expect_reg "HKCU\\$product_key" "${E2E_PRODUCT[kInstallDirValue]}" "$folder"
    e2e_expect_reg "HKCU\\$product_key" "${E2E_PRODUCT[kWorkDirValue]}" \
        "$folder\\${E2E_PRODUCT[kWorkFolder]}"
    local app="HKLM\\${E2E_PRODUCT[kAppPathKey]}"
    [ "$(e2e_reg_default "$app")" = "$folder\\${E2E_PRODUCT[kProgramFile]}" ] ||
        fail "App Paths: $(e2e_reg_default "$app")"
    e2e_expect_reg "$app" Path "$folder"

    # The shortcuts, resolved.
    local programs
    programs=$(e2e_start_menu_folder)
    [ -n "$programs" ] || fail "no Start-menu folder ${E2E_PRODUCT[kStartMenuFolder]}"
    [ "$(ls "$programs" | wc -l)" = ${#E2E_SHORTCUTS[@]} ] ||
        fail "the Start-menu folder holds: $(ls "$programs")"
    local link target_name shortcut
    for shortcut in "${E2E_SHORTCUTS[@]}"; do
        link=${shortcut%%|*} target_name=${shortcut#*|}
        [ -f "$programs/$link" ] || fail "no shortcut $link"
        local resolved
        resolved=$(wine "$E2E_PROBE" shortcut "$(e2e_winpath "$programs/$link")" 2>/dev/null |
            from_code_page | tr -d '\r')
        [ "$resolved" = "$folder\\$target_name" ] || fail "$link leads to '$resolved'"
    done

    # The driver in the system folder, with its entries.
    local system=$WINEPREFIX/drive_c/windows/system32
    local source
    source=$(awk -F'\t' -v n="$driver_source" '$1 == "file" && $4 == n { print $3 }' "$E2E_LISTING")
    cmp -s "$system/$driver" "$E2E_FILES/$source" || fail "no driver $driver in the system folder"
    e2e_expect_reg "HKLM\\$product_key" "${E2E_PRODUCT[kPipeDriverValue]}" "$driver"
    local shared
    shared=$(e2e_reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\SharedDLLs' \
        "C:\\windows\\system32\\$driver")
    [ "$((shared))" = "$installations" ] || fail "SharedDLLs counts the driver '$shared' times"
    if [ "$family" = nt ]; then
        wine reg query 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Drivers32' 2>/dev/null |
            tr -d '\r' | grep -qE "^ +midi[0-9]* +REG_SZ +$driver\$" || fail "Drivers32 has no $driver"
        e2e_expect_reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\drivers.desc' "$driver" \
            "$name"
    else
        local profile_line="${E2E_PRODUCT[kPipeDriverProfileKey]}=$driver"
        tr -d '\r' <"$WINEPREFIX/drive_c/windows/system.ini" | grep -qxF "$profile_line" ||
            fail "system.ini has no $profile_line"
    fi
    e2e_log "installation in $folder checked: files, times, log, registry, shortcuts, driver"
}

e2e_damaged_setup() {
    local package=$1 damaged=$2
    # The package's place in the copy: where its first bytes are.
    cp "$E2E_SETUP" "$damaged"
    local pattern offsets last byte
    pattern=$(head -c 32 "$package" | od -An -tx1 -v | tr -s ' \n' ' ' | sed 's/^ //; s/ $//; s/ /\\x/g')
    offsets=$(LC_ALL=C grep -obUaP "\\x$pattern" "$damaged" | cut -d: -f1)
    [ "$(wc -w <<<"$offsets")" = 1 ] || fail "the package is not found once in setup.exe: $offsets"
    last=$((offsets + $(stat -c %s "$package") - 1))
    byte=$(od -An -tu1 -j "$last" -N 1 "$damaged" | tr -d ' ')
    printf "\\x$(printf %02x $((byte ^ 0x20)))" | dd of="$damaged" bs=1 seek="$last" conv=notrunc 2>/dev/null
    cmp -s "$damaged" "$E2E_SETUP" && fail "the copy was not changed"
    return 0
}

# Nothing of the product anywhere.
e2e_verify_nothing_installed() {
    [ ! -e "$(e2e_host_path "$E2E_FOLDER")" ] || fail "$E2E_FOLDER exists"
    [ -z "$(e2e_start_menu_folder)" ] ||
        fail "a Start-menu folder ${E2E_PRODUCT[kStartMenuFolder]} exists"
    ! wine reg query "HKCU\\${E2E_PRODUCT[kProductKey]}" >/dev/null 2>&1 ||
        fail "the product key exists"
    [ ! -e "$WINEPREFIX/drive_c/windows/system32/vemopipe.dll" ] || fail "the driver is installed"
    e2e_log "nothing installed"
}
