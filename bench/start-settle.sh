#!/bin/sh
# One start of a program that opens a window, under a private X server (Xvfb) with a window manager
# (openbox) and a session bus of its own: how long until its first window is mapped, the processor time
# it spends until it settles (its processor time grew by at most one tick in each of six half-second
# polls), what it then holds in memory, and the processor time it spends in the next ten and twenty
# seconds while idle (a later start's background work, the change watcher's set-up among it, falls in
# them). The peer of the application's start is the desktop's file manager on the same folder:
#
#   bench/start-settle.sh BUILD_DIR/Orvane_Quon/orvane-quon -sandbox HOME
#   bench/start-settle.sh pcmanfm HOME
#   bench/start-settle.sh --pages BUILD_DIR/Orvane_Quon/orvane-quon -sandbox HOME
#   bench/start-settle.sh --cache FOLDER PROGRAM [ARGUMENTS...]
#   bench/start-settle.sh --map-exact PROGRAM [ARGUMENTS...]
#
# Prints one line: mapped=S cpu=S settled=S idle10=S idle20=S VmRSS=kB RssAnon=kB RssFile=kB pace=ms, the
# last line of the output: what the session's programs and services print (the bus daemon, a file manager's services
# losing the bus as the session ends) goes to a log, shown on standard error only when the run fails,
# so that `| tail -1` reads the figures. The program runs
# with a fresh HOME and XDG_RUNTIME_DIR of its own; the environment's other variables pass through
# (QT_QUICK_BACKEND and QSG_RHI_BACKEND, for one, choose the application's renderer). "mapped" is found
# by asking for the program's visible windows every 20 ms, which cannot tell apart times closer than that.
# With --map-exact it is instead the moment the window manager maps the frame of a window on the root
# window (the first MapNotify there after the program starts, as `xev -root -event substructure` reads
# it, from x11-utils), given to the millisecond; the settling is still timed from the poll. "pace" is
# the processor time, in milliseconds, that a fixed amount of work took on the same cores just before
# the start: on a shared computer the same start costs more processor time while other work slows its
# cores, and runs compared with one another are fair only at a like pace. A sandbox run (-sandbox FOLDER) is marked
# welcomed in the sandbox's own settings first, so that it settles on Home as a later start does, not
# on the Welcome page.
#
# With --cache FOLDER the program's cache folder (XDG_CACHE_HOME: the thumbnails, among others) is FOLDER,
# kept from one run to the next as a later start on a computer finds it, and a sandbox's support folder
# (HOME/.orvane-quon: the Home page's snapshot, among others) is used as it is. Otherwise the run is a
# first start: the cache folder is fresh, and the sandbox's support folder is set aside beside it for
# the run, its settings alone copied into a new one, and put back afterwards.
#
# With --pages the application's window is then made 1320 × 880 at the screen's corner and shown every
# page in turn, 5 s each (Health's Overview, its Activity and the Activity's every process, Storage,
# Privacy, Settings: the Go menu's keys and the places clicked in that window), then Home again; once
# it has settled there and five seconds more have passed, a second line, then the last, gives what it
# holds then: pages: VmRSS=kB RssAnon=kB RssFile=kB.
#
# openbox and pcmanfm are not installed by scripts/install-deps.sh: a window manager and a file manager
# would take part in the desktop of the computer they are installed on. Install them by hand to measure:
#   sudo apt-get install openbox pcmanfm
set -eu
# Options come before PROGRAM; the arguments after it are the program's own (-sandbox HOME).
. "$(dirname "$0")/../scripts/options.sh"
pages=0
cache=""
exact=0
while :; do
    case "${1:-}" in
    -h|--help) options_usage ;;
    --pages) pages=1; shift ;;
    --cache) cache=${2:?}; shift 2 ;;
    --map-exact) exact=1; shift ;;
    -*) options_refuse "$1" ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || {
    echo "usage: $0 [--pages] [--cache FOLDER] [--map-exact] PROGRAM [ARGUMENTS...]" >&2
    exit 2
}
needs="Xvfb xdotool openbox dbus-run-session"
[ "$exact" = 0 ] || needs="$needs xev"
for needed in $needs "$1"; do
    command -v "$needed" >/dev/null 2>&1 || {
        echo "$0: $needed is not installed (openbox and pcmanfm: sudo apt-get install openbox pcmanfm;" \
            "xev: sudo apt-get install x11-utils)" >&2
        exit 2
    }
done
# The cache folder is made only once every option has been read.
if [ -n "$cache" ]; then
    mkdir -p "$cache"
    cache=$(realpath "$cache")
fi
# Ended by a signal, the script still runs its clean-up: the X server goes and a sandbox's support
# folder is put back.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
# A first start's sandbox: the support folder the runs before left, set aside (by a rename, within the
# sandbox) until the run ends, its settings alone kept. `restore` puts it back.
support=""
aside=""
restore() {
    [ -n "$aside" ] || return 0
    rm -rf "$support"
    mv "$aside" "$support"
    aside=""
}
previous=""
for argument in "$@"; do
    if [ "$previous" = "-sandbox" ]; then
        if [ -z "$cache" ] && [ -d "$argument/.orvane-quon" ]; then
            support="$argument/.orvane-quon"
            aside="$argument/.orvane-quon.set-aside-$$"
            trap restore EXIT
            mv "$support" "$aside"
            mkdir -m 700 "$support"
            [ ! -f "$aside/settings.plist" ] || cp -p "$aside/settings.plist" "$support/settings.plist"
        fi
        python3 - "$argument/.orvane-quon/settings.plist" <<'MARK'
import os, plistlib, sys
path = sys.argv[1]
values = {}
if os.path.exists(path):
    with open(path, "rb") as file:
        values = plistlib.load(file)
values["welcomed"] = True
os.makedirs(os.path.dirname(path), exist_ok=True)
with open(path, "wb") as file:
    plistlib.dump(values, file)
MARK
    fi
    previous=$argument
done
scratch=$(mktemp -d)
display=$((100 + $$ % 800))
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xserver=$!
cleanup() {
    kill "$xserver" 2>/dev/null || true
    restore
    # The session's desktop services (gvfs, the document portal) may still hold FUSE mounts in the
    # runtime folder, which rm cannot remove: they are given five seconds to let go as the session
    # ends, and what is left is unmounted.
    mounted() { awk -v scratch="$scratch/" 'index($5, scratch) == 1 { print $5 }' /proc/self/mountinfo; }
    for _ in $(seq 50); do [ -z "$(mounted)" ] && break; sleep 0.1; done
    mounted | while read -r mount; do
        fusermount3 -u -z "$mount" 2>/dev/null || fusermount -u -z "$mount" 2>/dev/null ||
            umount -l "$mount" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
export DISPLAY=":$display" HOME="$scratch" XDG_RUNTIME_DIR="$scratch" PAGES="$pages" RESULT="$scratch/result" \
    EXACT="$exact"
[ -z "$cache" ] || export XDG_CACHE_HOME="$cache"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
# The window manager and the program share one session bus, which ends with the window manager. The
# figures go to a file of their own; everything else the session prints goes to its log.
status=0
dbus-run-session -- sh -c '
    # This shell has not the awk of the options script, which reads and writes a decimal point.
    awk() { LC_ALL=C command awk "$@"; }
    openbox >/dev/null 2>&1 &
    manager=$!
    # The exact map: every MapNotify on the root window is written down with the time it was read, by a
    # listener that is there before the program starts (given the second the window manager has).
    listener=""
    if [ "$EXACT" = 1 ]; then
        python3 -c "
import signal, subprocess, sys, time
watch = subprocess.Popen([\"xev\", \"-root\", \"-event\", \"substructure\"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
signal.signal(signal.SIGTERM, lambda *_: (watch.kill(), sys.exit(0)))
with open(sys.argv[1], \"a\") as maps:
    for line in watch.stdout:
        if line.startswith(\"MapNotify\"):
            maps.write(\"%.6f\\n\" % time.time())
            maps.flush()
" "$HOME/maps" &
        listener=$!
    fi
    sleep 1
    # The pace of these cores just before the start: the processor time a fixed amount of work (sums
    # and system calls) takes. It is steady while the computer is otherwise idle, and grows as other
    # work slows the cores the start is about to run on.
    pace=$(python3 -c "
import os, time
begin = time.thread_time()
total = 0
for number in range(200000):
    total += number * number
    if number % 4 == 0:
        os.getppid()
print(\"%.1f\" % ((time.thread_time() - begin) * 1000))
")
    tick=$(getconf CLK_TCK)
    start=$(date +%s.%N)
    "$@" >"$HOME/program.log" 2>&1 &
    program=$!
    # Asked every 20 ms: the --sync of xdotool retries only every half second.
    until xdotool search --onlyvisible --pid "$program" >/dev/null 2>&1; do
        kill -0 "$program" 2>/dev/null || { echo "the program ended before its window was mapped" >&2; exit 1; }
        sleep 0.02
    done
    mapped=$(date +%s.%N)
    if [ -n "$listener" ]; then
        # The first map since the start; it may be read a moment after the poll saw the window.
        mapped=$(python3 -c "
import sys, time
start, deadline = float(sys.argv[2]), time.monotonic() + 10
while time.monotonic() < deadline:
    try:
        with open(sys.argv[1]) as maps:
            after = [float(line) for line in maps if line.endswith(\"\\n\") and float(line) >= start]
    except FileNotFoundError:
        after = []
    if after:
        print(\"%.6f\" % after[0])
        sys.exit(0)
    time.sleep(0.01)
sys.exit(\"no window was mapped on the root window since the start\")
" "$HOME/maps" "$start") || exit 1
        kill "$listener" 2>/dev/null || true
    fi
    ticks() { awk "{ print \$14 + \$15 }" "/proc/$program/stat"; }
    settle() {
        last=-1; same=0; polls=0
        while [ $same -lt 6 ] && [ $polls -lt 240 ]; do
            sleep 0.5; polls=$((polls + 1))
            now=$(ticks)
            if [ "$now" -le $((last + 1)) ]; then same=$((same + 1)); else same=0; fi
            last=$now
        done
    }
    held() {
        awk "/^(VmRSS|RssAnon|RssFile):/ { printf \"%s=%s \", substr(\$1, 1, length(\$1) - 1), \$2 }" \
            "/proc/$program/status"
    }
    settle
    settled=$(date +%s.%N)
    memory=$(held)
    sleep 10
    idle=$(( $(ticks) - last ))
    sleep 10
    idle20=$(( $(ticks) - last ))
    awk -v s="$start" -v m="$mapped" -v e="$settled" -v c="$last" -v i="$idle" -v j="$idle20" -v t="$tick" \
        -v mem="$memory" -v p="$pace" -v digits=$((EXACT == 1 ? 3 : 2)) \
        "BEGIN { printf \"mapped=%.\" digits \"f cpu=%.2f settled=%.1f idle10=%.2f idle20=%.2f %space=%s\\n\", m - s, c / t, e - s, i / t, j / t, mem, p }" \
        >"$RESULT"
    if [ "$PAGES" = 1 ]; then
        window=$(xdotool search --onlyvisible --pid "$program" | head -n 1)
        xdotool windowmove --sync "$window" 0 0 windowsize --sync "$window" 1320 880 windowactivate --sync "$window"
        show() { sleep 0.5; xdotool "$@"; sleep 5; }
        key() { show key --window "$window" "$1"; }
        click() { show mousemove --window "$window" "$1" "$2" click 1; }
        # Health (its Overview), its Activity switch, the Activity'"'"'s every-process picker, Storage,
        # Privacy, Settings, and Home again.
        key ctrl+alt+2; click 415 145; click 491 186
        key ctrl+alt+3; key ctrl+alt+4; key ctrl+comma; key ctrl+alt+1
        # Settled, and five seconds more: the application hands back what a page left behind a few
        # seconds after the page changed.
        settle; sleep 5
        echo "pages: $(held)" >>"$RESULT"
    fi
    kill "$program"; wait "$program" 2>/dev/null || true
    kill "$manager" 2>/dev/null || true
' start-settle "$@" >"$scratch/session.log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ ! -s "$scratch/result" ]; then
    cat "$scratch/session.log" >&2
    [ "$status" -ne 0 ] || status=1
    exit "$status"
fi
cat "$scratch/result"
