# Sourced by the scripts that start a server in the background.
# The port a program started in the background says it listens on ("listening on
# 127.0.0.1:PORT, ..." in its log), once it does: listening_port NAME PID LOG. Says on
# standard error why not (the program ended, with its log, or it never listened) and fails.
listening_port() {
    local found=""
    for _ in $(seq 600); do
        found=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\),.*/\1/p' "$3")
        if [ -n "$found" ]; then
            echo "$found"
            return 0
        fi
        if ! kill -0 "$2" 2>/dev/null; then
            echo "$(basename "$0"): $1 did not start:" >&2
            cat "$3" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "$(basename "$0"): $1 is not listening" >&2
    return 1
}
