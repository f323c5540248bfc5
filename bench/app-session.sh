# What bench/page-cpu.sh and bench/idle-cpu.sh share, sourced by both: the application on a fresh home
# folder of its own (welcomed, so that it opens on Home) under a private X server (Xvfb) with a window
# manager (openbox) and a session bus of its own, its window 1320 × 880 at the screen's corner.
#
#   app_session_check PROGRAM [TOOL...]   exits 2 naming what is not installed
#   app_session_start                     starts the X server and makes the home folder
#   app_session_run PROGRAM BODY [ARG...] runs the shell text BODY once the window shows, with $pid,
#                                         $window, $tick and ticks() (user and system ticks so far)
#                                         and ARG... as $1...; the program and openbox end after it
#
# openbox is not installed by scripts/install-deps.sh (a window manager would take part in the desktop
# of the computer it is installed on): sudo apt-get install openbox

app_session_check() {
    missing=""
    for needed in Xvfb xdotool openbox dbus-run-session "$@"; do
        command -v "$needed" >/dev/null 2>&1 || missing="$missing $needed"
    done
    [ -z "$missing" ] || { echo "$0: not installed:$missing (openbox: sudo apt-get install openbox)" >&2; exit 2; }
}

app_session_start() {
    xserver=""
    scratch=$(mktemp -d)
    trap 'kill "$xserver" 2>/dev/null || true; rm -rf "$scratch"' EXIT
    # The X server picks a free display itself and writes its number once it accepts clients.
    mkfifo "$scratch/display"
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
    xserver=$!
    read -r display <"$scratch/display"
    export DISPLAY=":$display" HOME="$scratch" XDG_RUNTIME_DIR="$scratch" XDG_CONFIG_HOME="$scratch/.config"
    mkdir -p "$scratch/.config/Orvane Quon"
    printf '{"welcomed": true}\n' >"$scratch/.config/Orvane Quon/settings.json"
}

app_session_run() {
    program=$1
    body=$2
    shift 2
    dbus-run-session -- sh -c '
        # This shell has not the awk of the options script, which reads and writes a decimal point.
        awk() { LC_ALL=C command awk "$@"; }
        program=$1
        shift
        openbox >/dev/null 2>&1 &
        manager=$!
        sleep 1
        "$program" >"$HOME/program.log" 2>&1 &
        pid=$!
        window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
        xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1320 880
        tick=$(getconf CLK_TCK)
        ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
        '"$body"'
        kill "$pid"; wait "$pid" 2>/dev/null || true
        kill "$manager" 2>/dev/null || true
    ' app-session "$program" "$@"
}
