# shellcheck shell=bash
# x_work is set by the caller; the button positions are for the callers.
# shellcheck disable=SC2154,SC2034
# Shared by the scripts that drive the real program in a real window (the session test,
# scripts/screenshots.sh, the start-up benchmark): a private Xvfb display with the openbox
# window manager, and keys and clicks sent through the X server (XTEST) as a person's would
# arrive. Source it from bash; it defines functions only.
#
# The caller begins with x_session_begin, which makes x_work and ends everything on every way
# out. Every process started here is remembered by its id and ended by it; the caller puts the
# id of the program it starts into x_program_pid.

x_pids=()
x_program_pid=

x_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# x_wait_for SECONDS DESCRIPTION COMMAND...: polls COMMAND until it succeeds.
x_wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || x_fail "timed out after ${seconds}s waiting for $what"
        sleep 0.1
    done
}

# x_stop PID: asks the process to end, then kills it when it does not within 5 s.
x_stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    local _
    for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# x_stop_all: ends every process that x_start_* started, the last started first.
x_stop_all() {
    local i
    for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
        x_stop "${x_pids[i]}"
    done
    x_pids=()
}

# x_session_begin NAME: makes x_work, a fresh directory /tmp/NAME.XXXXXX, and sets the traps
# that end the session on every way out: the logs shown when the script failed (but for 77,
# skipped), the program and every process started here ended, x_work removed.
x_session_begin() {
    x_work=$(mktemp -d "/tmp/$1.XXXXXX")
    trap x_session_end EXIT
    trap 'exit 143' TERM INT HUP
}

x_session_end() {
    local status=$?
    if [ $status -ne 0 ] && [ $status -ne 77 ] && [ -d "$x_work/logs" ]; then
        local log
        for log in "$x_work"/logs/*; do
            echo "---- $(basename "$log")" >&2
            tail -n 40 "$log" >&2 || true
        done
    fi
    x_stop "$x_program_pid"
    x_stop_all
    rm -rf "$x_work"
    exit $status
}

# x_private_home: points HOME and the XDG directories into x_work, so that nothing of the
# session reaches the real home (Qt keeps the file dialog's history there).
x_private_home() {
    mkdir -p "$x_work/home" "$x_work/runtime" "$x_work/logs"
    chmod 700 "$x_work/runtime"
    export HOME="$x_work/home" XDG_CONFIG_HOME="$x_work/home/.config"
    export XDG_CACHE_HOME="$x_work/home/.cache" XDG_DATA_HOME="$x_work/home/.local/share"
    export XDG_RUNTIME_DIR="$x_work/runtime"
    export QT_QPA_PLATFORM=xcb
    unset XAUTHORITY SESSION_MANAGER
}

# x_start_display [WIDTHxHEIGHT]: starts Xvfb on the first free display and exports DISPLAY.
# Without auto-repeat (-r): xdotool presses and releases each typed key in two steps, and on a
# loaded machine it can be held up between them for longer than the repeat delay (660 ms), which
# would type the key again into a path or a file name.
x_start_display() {
    local size=${1:-1280x1024}
    mkdir -p "$x_work/logs"
    rm -f "$x_work/display"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -r -nolisten tcp -noreset \
        3>"$x_work/display" >"$x_work/logs/xvfb.log" 2>&1 &
    x_pids+=($!)
    x_wait_for 30 "Xvfb to accept connections" grep -q '^[0-9]' "$x_work/display"
    DISPLAY=":$(head -n 1 "$x_work/display")"
    export DISPLAY
}

# x_start_window_manager [THEME]: starts openbox on DISPLAY with a configuration of its own
# and waits until it manages the display. Alt+F4 is openbox's own binding for closing the
# active window, which the window manager does by WM_DELETE_WINDOW.
x_start_window_manager() {
    local theme=${1:-Clearlooks}
    cat >"$x_work/openbox.xml" <<XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <theme><name>$theme</name></theme>
  <desktops><number>1</number></desktops>
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
XML
    openbox --sm-disable --config-file "$x_work/openbox.xml" >"$x_work/logs/openbox.log" 2>&1 &
    x_pids+=($!)
    x_wait_for 30 "openbox to manage the display" x_window_manager_ready
}

# x_window_manager_ready: true once a window manager has announced itself on the display.
x_window_manager_ready() { xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'; }

# x_search NAME_REGEX: one search of the visible windows of that name; prints their ids, none
# when there is none. Fails when the search itself died: xdotool (up to Debian 12's) ends with an
# X error (BadWindow) when any window goes away while it reads that window's name or state, an
# output window between two PDFs for one, and its empty answer then says nothing of the windows
# searched for. Its error is kept for the message of a search that never ends.
x_search() {
    local ids status=0
    ids=$(xdotool search --onlyvisible --name "$1" 2>"$x_work/xdotool-search.err") || status=$?
    if [ $status -ne 0 ] && [ -s "$x_work/xdotool-search.err" ]; then
        return 1
    fi
    [ -z "$ids" ] || echo "$ids"
}

# x_last_search_error: the first line of the last search's error, for a message.
x_last_search_error() { head -n 1 "$x_work/xdotool-search.err" 2>/dev/null || true; }

# x_find_window SECONDS NAME_REGEX: prints the id of the visible window of that name once it
# is mapped; fails when none is within SECONDS. It polls rather than leaving the wait to
# xdotool (--sync): a search that died on a vanished window is searched again.
x_find_window() {
    local deadline=$((SECONDS + $1)) ids
    while :; do
        if ids=$(x_search "$2") && [ -n "$ids" ]; then
            echo "${ids%%$'\n'*}"
            return 0
        fi
        [ $SECONDS -lt $deadline ] ||
            x_fail "no visible window named /$2/ within $1 s (last search: $(x_last_search_error))"
        sleep 0.1
    done
}

# x_window_gone NAME_REGEX: true when a search that ran to its end found no visible window of
# that name; a search that died on another window's going proves nothing.
x_window_gone() {
    local ids
    ids=$(x_search "$1") && [ -z "$ids" ]
}

# x_active WINDOW: true when the window manager names WINDOW as the active window.
x_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; }

# x_activate WINDOW: gives the window the keyboard focus through the window manager. The request
# is sent again every 2 s until the window is active, rather than waited for once (xdotool's
# --sync): when a window that comes or goes meanwhile takes the focus, as openbox gives it to a
# new window, that costs a retry, not the run.
x_activate() {
    local deadline=$((SECONDS + 20)) _
    until x_active "$1"; do
        [ $SECONDS -lt $deadline ] || x_fail "the window manager did not activate window $1"
        xdotool windowactivate "$1" >/dev/null 2>&1 || true
        for _ in $(seq 20); do
            x_active "$1" && return 0
            sleep 0.1
        done
    done
}

# x_click WINDOW X Y: a left click at a point of the window's client area.
x_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# The main window's layout is fixed (748 x 264 pixels); these are the centres of its buttons.
x_button_add_pdf=(76 196)
x_button_generate=(344 228)
x_button_about=(698 228)

# x_add_pdfs MAIN_WINDOW DIRECTORY NAME...: presses "Add PDF(s)" and chooses the named files
# of DIRECTORY in Qt's own file dialog, by keyboard: the file-name field has the focus; a
# directory typed there and confirmed opens it, and then the names, each in double quotes,
# select them all.
x_add_pdfs() {
    local main=$1 directory=$2
    shift 2
    local names="" name
    for name in "$@"; do
        names+="\"$name\" "
    done
    x_activate "$main"
    x_click "$main" "${x_button_add_pdf[@]}"
    local dialog
    dialog=$(x_find_window 60 '^Open existing file$')
    x_activate "$dialog"
    xdotool type --delay 15 "${directory%/}/"
    xdotool key Return
    sleep 0.3
    xdotool key ctrl+a
    xdotool type --delay 15 "${names% }"
    xdotool key Return
    x_wait_for 60 "the file dialog to close" x_window_gone '^Open existing file$'
}
