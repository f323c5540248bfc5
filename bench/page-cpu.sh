#!/bin/sh
# The processor time the application spends while each page is shown, against the cost of watching the
# same computer with `top -d 2` over the same seconds. The application runs on a fresh home folder of
# its own (welcomed, so that it opens on Home) under a private X server (Xvfb) with a window manager
# (openbox) and a session bus of its own; every process of this computer is what its Health page reads.
# Each page is chosen in the sidebar in turn (the Health page's Overview and Activity by its switch, and
# the Activity's every process by its picker), given 4 s to settle, then measured for SECONDS (20):
#
#   bench/page-cpu.sh BUILD_DIR/Orvane_Quon/orvane-quon [SECONDS]
#
# Prints the number of processes, then one line a page: page=NAME cpu=PERCENT top=PERCENT, both in
# percent of one core over the measured seconds (the application's user and system time from
# /proc/PID/stat; top's as its shell's `times` gives its child's). The window is 1320 × 880 at the
# screen's corner; the places clicked are in that window.
#
# openbox is not installed by scripts/install-deps.sh (a window manager would take part in the desktop
# of the computer it is installed on): sudo apt-get install openbox
set -eu
. "$(dirname "$0")/../scripts/options.sh"
options_none "$@"
[ $# -ge 1 ] && [ $# -le 2 ] || { echo "usage: $0 PROGRAM [SECONDS]" >&2; exit 2; }
program=$1
seconds=${2:-20}
missing=""
for needed in Xvfb xdotool openbox dbus-run-session top "$program"; do
    command -v "$needed" >/dev/null 2>&1 || missing="$missing $needed"
done
[ -z "$missing" ] || { echo "$0: not installed:$missing (openbox: sudo apt-get install openbox)" >&2; exit 2; }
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
echo "processes=$(ls /proc | grep -c '^[0-9]')"
dbus-run-session -- sh -c '
    program=$1 seconds=$2
    openbox >/dev/null 2>&1 &
    manager=$!
    sleep 1
    "$program" >"$HOME/program.log" 2>&1 &
    pid=$!
    window=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
    xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1320 880
    tick=$(getconf CLK_TCK)
    ticks() { awk "{ print \$14 + \$15 }" "/proc/$pid/stat"; }
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }
    measure() {
        sleep 4
        before=$(ticks)
        top=$(sh -c "top -b -d 2 -n $((seconds / 2 + 1)) >/dev/null; times" | awk "NR == 2 { print }")
        after=$(ticks)
        echo "$top" | awk -v name="$1" -v b="$before" -v a="$after" -v t="$tick" -v s="$seconds" "{
            split(\$1, u, \"m\"); split(\$2, y, \"m\");
            printf \"page=%s cpu=%.1f top=%.1f\\n\", name, (a - b) / t / s * 100,
                (u[1] * 60 + u[2] + y[1] * 60 + y[2]) / s * 100 }"
    }
    # The sidebar rows and the Health page switch and picker, in the window (1320 × 880).
    sleep 6
    measure home
    click 65 128; measure health-overview
    click 415 145; measure health-activity
    click 491 186; measure health-all-processes
    click 70 624; measure storage
    click 64 98; measure home-again
    kill "$pid"; wait "$pid" 2>/dev/null || true
    kill "$manager" 2>/dev/null || true
' page-cpu "$program" "$seconds"
