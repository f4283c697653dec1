# Helpers for the Wine test scripts (sourced; wine-env.sh has set the prefix and the display).

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A headless X server of the size (such as 640x480) in the background, on a display number it
# picks itself and takes at once, so that runs side by side never share one; sets
# x_server_pid and x_server_display (":N"); fails when none comes up.
start_x_server() {
    local size=$1 log=$2 number_file
    number_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >"$log" 2>&1 &
    x_server_pid=$!
    for _ in $(seq 1 200); do
        if [ -s "$number_file" ]; then
            x_server_display=:$(tr -dc 0-9 <"$number_file")
            rm -f "$number_file"
            return 0
        fi
        kill -0 "$x_server_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$x_server_pid" 2>/dev/null || true
    rm -f "$number_file"
    echo "no X server of $size came up: $(cat "$log")" >&2
    return 1
}

# Under a double-byte code page reg.exe and the Win32 programs print their texts in it, and the
# scripts compare them as UTF-8: WINE_CODE_PAGE names it (such as CP932); unset, the texts stay
# as they are. A byte sequence that is no text of the code page fails the conversion.
from_code_page() {
    if [ -n "${WINE_CODE_PAGE:-}" ]; then iconv -f "$WINE_CODE_PAGE" -t UTF-8; else cat; fi
}

# The id of the first window whose title is exactly the text, waiting up to $2 seconds.
wait_window() {
    local title=$1 timeout=${2:-30} id
    for _ in $(seq 1 $((timeout * 10))); do
        id=$(xdotool search --name "^${title}\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Sends keys to a window: it takes the input focus, then the keys go through the X test
# extension, as a keyboard's would.
send_keys() {
    local id=$1
    shift
    xdotool windowfocus --sync "$id" 2>/dev/null || xdotool windowfocus "$id" 2>/dev/null || true
    xdotool key "$@"
}

screenshot() {
    import -window root "$1"
}

# The colour of a pixel of a screenshot, as "r,g,b".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# A dialog viewer (see viewer_handshake.h) shows the dialog NAME; once it is painted the screen
# is photographed into SHOT and the viewer is closed: show_in_viewer VIEWER NAME SHOT.
show_in_viewer() {
    local viewer=$1 name=$2 shot=$3 pid
    local ready=$VL_WINE_DIR/$name.ready close=$VL_WINE_DIR/$name.close
    rm -f "$ready" "$close"
    wine "$viewer" "$name" "$(winepath -w "$ready")" "$(winepath -w "$close")" &
    pid=$!
    for _ in $(seq 1 600); do
        [ -e "$ready" ] && break
        kill -0 $pid 2>/dev/null || fail "the viewer ended before showing $name"
        sleep 0.1
    done
    [ -e "$ready" ] || fail "$name did not come up"
    screenshot "$shot"
    touch "$close"
    wait $pid || fail "the viewer failed for $name"
}
