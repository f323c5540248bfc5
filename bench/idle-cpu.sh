#!/bin/sh
# Whether the application's idle cost grows while one page stays shown: the processor time it spends and
# its resident and anonymous memory, minute by minute, with the health record running as it always does.
# The application runs as bench/page-cpu.sh runs it (bench/app-session.sh); the page is chosen in the
# sidebar, given 30 s to settle, then measured:
#
#   bench/idle-cpu.sh BUILD_DIR/Orvane_Quon/orvane-quon [home|health-overview] [MINUTES]
#
# Prints the number of processes, then one line a minute: minute=N cpu=PERCENT rss=MIB anon=MIB, the
# processor time as a percent of one core over that minute (user and system time from /proc/PID/stat),
# the memory at its end (VmRSS and RssAnon of /proc/PID/status); then a last line with the first and
# last five minutes' mean processor time and the memory's change. The window is 1320 × 880 at the
# screen's corner; the places clicked are in that window.
#
# openbox is not installed by scripts/install-deps.sh (a window manager would take part in the desktop
# of the computer it is installed on): sudo apt-get install openbox
set -eu
. "$(dirname "$0")/../scripts/options.sh"
options_none "$@"
[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: $0 PROGRAM [home|health-overview] [MINUTES]" >&2; exit 2; }
program=$1
page=${2:-health-overview}
minutes=${3:-30}
case "$page" in
home|health-overview) ;;
*) echo "idle-cpu: the page is home or health-overview" >&2; exit 2 ;;
esac
. "$(dirname "$0")/app-session.sh"
app_session_check "$program"
app_session_start
echo "processes=$(ls /proc | grep -c '^[0-9]')"
app_session_run "$program" '
    page=$1 minutes=$2
    kib() { awk -v key="$1:" "\$1 == key { print \$2 }" "/proc/$pid/status"; }
    sleep 6
    # The sidebar row of the Health page, in the window (1320 × 880); Home is shown at the start.
    [ "$page" = health-overview ] && xdotool mousemove --window "$window" 65 128 click 1
    sleep 30
    minute=0
    before=$(ticks)
    while [ "$minute" -lt "$minutes" ]; do
        sleep 60
        minute=$((minute + 1))
        after=$(ticks)
        echo "$minute $((after - before)) $(kib VmRSS) $(kib RssAnon)"
        before=$after
    done | awk -v t="$tick" "{
        cpu = \$2 / t / 60 * 100;
        printf \"minute=%d cpu=%.2f rss=%.1f anon=%.1f\\n\", \$1, cpu, \$3 / 1024, \$4 / 1024;
        n = \$1; c[n] = cpu; r[n] = \$3; a[n] = \$4 }
        END {
            k = n < 5 ? n : 5; first = 0; last = 0;
            for (i = 1; i <= k; ++i) { first += c[i]; last += c[n - k + i] }
            printf \"first=%.2f last=%.2f rss_change=%.1f anon_change=%.1f\\n\", first / k, last / k,
                (r[n] - r[1]) / 1024, (a[n] - a[1]) / 1024 }"
' "$page" "$minutes"
