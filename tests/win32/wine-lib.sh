# Helpers for the Wine test scripts (sourced; wine-env.sh has set the prefix and the display).

fail() {
    echo "FAIL: $*" >&2
    exit 1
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
