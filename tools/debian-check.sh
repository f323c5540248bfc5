#!/usr/bin/env bash
# Runs the test command on a minimal Debian 12 made here with debootstrap, as on a new user's machine:
# nothing installed beforehand but git and sudo, the repository cloned inside, the test command run as
# root (as CI runs it), so it installs what it needs itself. With --extras, a desktop's usual extras are
# added afterwards and the test command runs again in the same system, to show that what else is
# installed changes nothing. With --deb, the Debian package (scripts/make-deb.sh) is installed there
# instead, as a user installs it, started, read and removed again.
#
#   sudo tools/debian-check.sh [--extras] [--ccache DIR] [--jobs N] [--branch NAME] [--mirror URL]
#                              [--work DIR] [--keep]
#   sudo tools/debian-check.sh --deb FILE [--mirror URL] [--work DIR] [--keep]
#
#   --extras      after the first run, install pcmanfm, libfm-data, tango-icon-theme and
#                 fonts-noto-core and run the test command again
#   --ccache DIR  a compiler cache folder of this machine to bind in (made when missing); without it
#                 every object is compiled: a cold run
#   --jobs N      build and test jobs (the test command's default is every core it may use)
#   --branch NAME the branch to clone (default: the one checked out here); only what is committed is
#                 tested
#   --mirror URL  the Debian mirror (default: the one apt uses on this machine)
#   --work DIR    where the system is made (default: a new folder under /var/tmp); it needs 22 GiB
#                 free, 3 GiB with --deb (see below)
#   --deb FILE    install the package FILE with `apt install ./FILE` (counting what it pulls in),
#                 start the application for ten seconds on a private X server and find its window
#                 by its StartupWMClass name, read its manual page, read it as a software centre
#                 does, and remove it; no repository, no test command
#   --keep        leave the system in place afterwards (its mounts are always undone)
#
# To pin the run to some cores, start it under taskset: sudo taskset -c 2-9 tools/debian-check.sh
# It prints the time and result of each step and ends with the first failing step's status.
set -euo pipefail

. "$(dirname "$0")/../scripts/options.sh"
args=("$@")
extras=0 keep=0 ccache="" jobs="" branch="" mirror="" work="" deb=""
while [ $# -gt 0 ]; do
  case "$1" in
    --extras) extras=1 ;;
    --keep) keep=1 ;;
    --ccache) ccache="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    --branch) branch="$2"; shift ;;
    --mirror) mirror="$2"; shift ;;
    --work) work="$2"; shift ;;
    --deb) deb="$(realpath "$2")"; shift ;;
    -h|--help) options_usage ;;
    *) options_refuse "$1" ;;
  esac
  shift
done

if [ "$(id -u)" -ne 0 ]; then
  echo "debian-check: run as root (debootstrap, chroot and mounts need it)" >&2
  exit 2
fi
# The system is made by debootstrap, which a machine has only when installed for it: said before any step
# starts, rather than as a failed first step and the errors of what follows it.
if ! command -v debootstrap >/dev/null; then
  echo "debian-check: needs debootstrap to make the system (sudo apt-get install debootstrap)" >&2
  exit 2
fi

# Every mount below is made in a mount namespace of this run's own, so none can outlive it even if the
# clean-up is cut short; the clean-up still undoes each one, in reverse order.
if [ -z "${ORVANE_DEBIAN_CHECK_NS:-}" ]; then
  ORVANE_DEBIAN_CHECK_NS=1 exec unshare --mount --propagation private -- "$0" "${args[@]}"
fi

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
common_git="$(git -C "$here" rev-parse --path-format=absolute --git-common-dir)"
[ -n "$branch" ] || branch="$(git -C "$here" rev-parse --abbrev-ref HEAD)"
commit="$(git -C "$here" rev-parse "$branch")"

# The Debian mirror and the security mirror this machine's apt uses (one-line or deb822 sources).
apt_uri() { # $1: suite
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } \
    | awk -v suite="$1" '
        /^deb / { for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { uri = $i; s = $(i + 1); break }
                  if (s == suite) { print uri; exit } }
        /^URIs:/ { uri = $2 }
        /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) { print uri; exit } }'
}
[ -n "$mirror" ] || mirror="$(apt_uri bookworm)"
[ -n "$mirror" ] || mirror="http://deb.debian.org/debian"
security="$(apt_uri bookworm-security)"
[ -n "$security" ] || security="${mirror%/debian}/debian-security"

[ -n "$work" ] || work="$(mktemp -d /var/tmp/orvane-debian-check.XXXXXX)"
mkdir -p "$work"
# A cold run takes 17.6 GiB at its fullest, measured by its parts on 2026-12-28 and 2026-12-31: the
# system with the test command's packages 2.8 GiB (the files apt downloaded 0.5 of it), the clone 0.03,
# the sanitizer build tree 12.9, the shipped build tree 1.5 and the compiler cache the builds fill 0.4
# (their objects as ccache keeps them, compressed; 0.2 measured for the sanitizer build, the shipped
# build's taken as much again). A run
# with --deb took 1.8 GiB (the package's dependencies 1.2 of it). Each guard asks for a fifth more,
# rounded up to a whole GiB: a build that runs out of room fails late, at its links. Every run prints
# what it took at its fullest.
needed_gib=22
[ -z "$deb" ] || needed_gib=3
free_kb="$(df --output=avail -k "$work" | tail -n 1)"
if [ "$free_kb" -lt $((needed_gib * 1024 * 1024)) ]; then
  echo "debian-check: $work has $((free_kb / 1024 / 1024)) GiB free; the run needs $needed_gib GiB" >&2
  rmdir "$work" 2>/dev/null || true
  exit 2
fi
root="$work/root"
log="$work.log" # beside the system, so that it outlives it
mounts=()

# The room the run takes at its fullest: its folder measured every 20 seconds on its own file system,
# leaving out the repository and the compiler cache bound in from this machine.
note_disk() {
  local now peak
  now="$(du -sxk --exclude="$root/mnt/origin.git" --exclude="$root/var/cache/orvane-ccache" "$work" \
    2>/dev/null | cut -f1)"
  peak="$(cat "$work.peak" 2>/dev/null || echo 0)"
  if [ -n "$now" ] && [ "$now" -gt "$peak" ]; then
    echo "$now" >"$work.peak.new" && mv "$work.peak.new" "$work.peak"
  fi
}
sample_disk() { while :; do note_disk; sleep 20; done; }
gib() { awk -v k="$1" 'BEGIN { printf "%.1f GiB", k / 1048576 }'; }

cleanup() {
  local status=$? failed=0
  [ -z "${sampler:-}" ] || kill "$sampler" 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do
    umount "${mounts[i]}" 2>/dev/null || umount -l "${mounts[i]}" 2>/dev/null || failed=1
  done
  if [ $keep = 0 ] && [ $failed = 0 ] && ! grep -q " $root" /proc/self/mounts; then
    rm -rf --one-file-system "$work"
  else
    echo "debian-check: the system is left in $work"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_in() { # $1: type or --bind, $2: source, $3: place inside, [$4: options]
  mkdir -p "$root$3" || return 1
  if [ "$1" = --bind ]; then
    mount --bind "$2" "$root$3" || return 1
  else
    mount -t "$1" ${4:+-o "$4"} "$2" "$root$3" || return 1
  fi
  mounts+=("$root$3")
}

minutes() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b - a) / 60 }'; }

steps=() failure=0
step() { # $1: name, then the command; its output goes to the log
  local name="$1" start end status
  shift
  start=$(date +%s)
  echo "== $name ($(date -u +%H:%M:%S))" | tee -a "$log"
  set +e
  if [ "$1" = mount_all ]; then
    "$@" >>"$log" 2>&1 # in this shell: the clean-up needs the list of mounts it makes
  else
    (set -e; "$@") >>"$log" 2>&1
  fi
  status=$?
  set -e
  end=$(date +%s)
  steps+=("$(printf '%-34s %6s min  %s' "$name" "$(minutes "$start" "$end")" \
    "$([ $status = 0 ] && echo passed || echo "FAILED ($status)")")")
  echo "${steps[-1]}" | tee -a "$log"
  if [ $status != 0 ]; then
    failure=$status
    tail -n 60 "$log"
  fi
  return $status
}

inside() { # a command run as root in the system, with a clean environment
  chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root TERM=dumb \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    ${ccache:+CCACHE_DIR=/var/cache/orvane-ccache} ${jobs:+ORVANE_TEST_JOBS=$jobs} "$@"
}

make_system() {
  debootstrap --variant=minbase bookworm "$root" "$mirror"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  cp /etc/hosts "$root/etc/hosts"
  cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
  # A mirror that serves a snapshot of the archive has Release files past their date; follow what
  # this machine's apt is told about that.
  if apt-config dump | grep -qi '^Acquire::Check-Valid-Until "false"'; then
    echo 'Acquire::Check-Valid-Until "false";' >"$root/etc/apt/apt.conf.d/99check-valid-until"
  fi
}

mount_all() {
  # The system's root becomes a mount point of its own, as / is on a booted machine: the tests that
  # mount inside a private mount namespace make / private first, which needs a mount there.
  mount --bind "$root" "$root" && mounts+=("$root") \
    && mount_in proc proc /proc \
    && mount_in sysfs sysfs /sys \
    && mount_in --bind /dev /dev \
    && mount_in --bind /dev/pts /dev/pts \
    && mount_in tmpfs tmpfs /dev/shm mode=1777 \
    && mount_in tmpfs tmpfs /tmp mode=1777,size=8g \
    && mount_in --bind "$common_git" /mnt/origin.git \
    && mount -o remount,bind,ro "$root/mnt/origin.git" \
    && if [ -n "$ccache" ]; then
      mkdir -p "$ccache" && mount_in --bind "$ccache" /var/cache/orvane-ccache
    fi
}

base_packages() {
  inside apt-get update -qq
  inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends git sudo
}

clone() {
  inside git clone --quiet --branch "$branch" /mnt/origin.git /root/orvane-quon
  # The commit named at the start, even if the branch has moved on since.
  inside git -C /root/orvane-quon reset --quiet --hard "$commit"
}

test_command() {
  inside bash -c 'cd /root/orvane-quon && CI=true bash scripts/test.sh'
}

installed_count() { inside dpkg-query -W -f='${db:Status-Status}\n' | grep -cx installed; }

# The package installed as a user installs it, with what it pulls into the system counted: the
# packages apt adds and the room they take (the downloaded files apt keeps included).
install_package() {
  local before_count before_kb
  cp "$deb" "$root/root/"
  inside apt-get update -qq
  before_count="$(installed_count)" before_kb="$(du -sxk "$root" | cut -f1)"
  inside bash -c "cd /root && DEBIAN_FRONTEND=noninteractive apt install -y -q ./$(basename "$deb")" \
    | tee "$work/installed.log"
  inside dpkg-query -W -f='orvane-quon ${Version}: ${Installed-Size} KiB installed\n' orvane-quon
  echo "package: $(du -k "$deb" | cut -f1) KiB"
  grep -E 'newly installed|^Need to get|additional disk space' "$work/installed.log"
  echo "pulled in: $(($(installed_count) - before_count)) packages, the system grew by" \
    "$(awk -v k="$(($(du -sxk "$root" | cut -f1) - before_kb))" 'BEGIN { printf "%.2f GiB", k / 1048576 }')"
  inside dpkg -L orvane-quon >"$work/package-files.txt"
}

# The application started on a private X server (the check's own Xvfb and xdotool, installed after the
# package was counted): its window must be found by the name the desktop entry's StartupWMClass gives,
# as a desktop matches a window to its launcher, it must still run after ten seconds, and Qt must not
# have missed a module, a plugin or a library on the way.
start_package() {
  local status=0 class window=""
  inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xdotool
  class="$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/org.orvane.Quon.desktop")"
  [ -n "$class" ] || { echo "the desktop entry names no StartupWMClass"; return 1; }
  # The server takes a display no other server has (-displayfd: it writes the number it took once it is
  # ready), so that a window is never looked for on another server of the host's /tmp.
  inside bash -c '
    rm -f /tmp/started.log /tmp/display.txt
    Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>/tmp/display.txt >/dev/null 2>&1 & server=$!
    for _ in $(seq 100); do
      [ -s /tmp/display.txt ] && break
      kill -0 $server 2>/dev/null || break
      sleep 0.1
    done
    display="$(head -n 1 /tmp/display.txt 2>/dev/null)"
    if [ -z "$display" ] || ! kill -0 $server 2>/dev/null; then
      echo "the private X server did not start"
      kill $server 2>/dev/null
      exit 1
    fi
    export DISPLAY=":$display"
    timeout 10 orvane-quon >/tmp/started.log 2>&1 & program=$!
    for _ in $(seq 80); do
      window="$(xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null | head -n 1)"
      [ -n "$window" ] && break
      sleep 0.1
    done
    if [ -n "$window" ]; then
      echo "window $window: \"$(xdotool getwindowname "$window")\", found by its class name $1 on display $DISPLAY"
    else
      echo "no window of the class name $1 within eight seconds"
    fi
    wait $program; echo "status $?" >>/tmp/started.log
    kill $server' - "$class" | tee "$work/window.log"
  cat "$root/tmp/started.log" 2>/dev/null || true
  grep -q '^window ' "$work/window.log" || return 1
  status="$(sed -n 's/^status //p' "$root/tmp/started.log")"
  if [ "$status" != 124 ]; then
    echo "the application ended by itself within ten seconds ($status)"
    return 1
  fi
  if grep -Ei 'is not installed|cannot load library|could not (find|load) the qt platform plugin|qrc:/' \
    "$root/tmp/started.log"; then
    return 1
  fi
}

# The manual page, read as a user reads it (man-db is not in a minimal system).
read_manual() {
  inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends man-db
  inside env MANWIDTH=80 MANPAGER=cat man orvane-quon | tee "$work/manual.txt"
  grep -q -- '-sandbox FOLDER' "$work/manual.txt" && grep -q 'XDG_DATA_HOME' "$work/manual.txt"
}

# What a software centre reads of it (AppStream's own tool): the catalog's component, with the
# screenshot the package holds.
software_centre() {
  local shot
  inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends appstream
  inside appstreamcli refresh-cache --force >/dev/null
  inside appstreamcli get org.orvane.Quon --details | tee "$work/component.txt"
  shot="$(sed -n 's|^Default Screenshot URL: file://||p' "$work/component.txt")"
  [ -n "$shot" ] && [ -s "$root$shot" ] && echo "the screenshot $shot is in the system"
}

# apt remove takes every file of the package away again.
remove_package() {
  inside env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq orvane-quon
  local left=0 file
  while read -r file; do
    if [ -f "$root$file" ] || [ -L "$root$file" ]; then echo "left: $file"; left=1; fi
  done <"$work/package-files.txt"
  [ $left = 0 ] && echo "no file of the package is left"
}

add_extras() {
  inside env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
    pcmanfm libfm-data tango-icon-theme fonts-noto-core
}

echo "debian-check: $branch ($commit) on Debian 12 from $mirror in $work; log $log"
sample_disk &
sampler=$!
[ -n "$deb" ] \
  || echo "debian-check: compiler cache: ${ccache:-none (a cold build)}; jobs: ${jobs:-every core}; cores: $(nproc)"
total_start=$(date +%s)
if [ -n "$deb" ]; then
  step "make the system (debootstrap)" make_system \
    && step "mount /, /proc, /sys, /dev, /tmp" mount_all \
    && step "install $(basename "$deb")" install_package \
    && step "start it, find its window" start_package \
    && step "read its manual page" read_manual \
    && step "read it as a software centre" software_centre \
    && step "remove it" remove_package || true
else
  step "make the system (debootstrap)" make_system \
    && step "mount /, /proc, /sys, /dev, /tmp" mount_all \
    && step "install git and sudo" base_packages \
    && step "clone the repository" clone \
    && step "test command, bare system" test_command \
    && if [ $extras = 1 ]; then
      step "add the desktop's extras" add_extras && step "test command, with the extras" test_command
    fi || true
fi
echo
echo "debian-check: $branch ($commit)"
printf '%s\n' "${steps[@]}"
printf '%-34s %6s min  %s\n' "in all" "$(minutes "$total_start" "$(date +%s)")" \
  "$([ $failure = 0 ] && echo passed || echo FAILED)"
kill "$sampler" 2>/dev/null || true
note_disk
echo "debian-check: at its fullest the run took $(gib "$(cat "$work.peak")") in $work" \
  "(the guard asks for $needed_gib GiB free)" | tee -a "$log"
rm -f "$work.peak"
exit $failure
