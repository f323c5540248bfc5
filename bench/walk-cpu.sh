#!/bin/sh
# The catalog walk's processor time per item against two peers over the same scope, all from
# LibraryWalkBench (which builds find's arguments from the walk's own scope rules): GNU find, and find
# handing each item to getfattr (a stat and an attribute listing an item: the facts the walk reads).
# Each side's time is that of a run of the bench with only its benchmark, less that of a run with none,
# so that start-up and the bench's warm-up find are counted on no side. Prints one line for each peer.
#
#   bench/walk-cpu.sh BUILD_DIR [FOLDER] [ITERATIONS]
#
# Without a folder a home-like tree of 60,000 files (pictures, documents, music, dotted and upper-case
# names, archives of two-part endings, download attributes) is made in a temporary folder.
set -eu
. "$(dirname "$0")/../scripts/options.sh"
options_none "$@"
[ $# -ge 1 ] && [ $# -le 3 ] || { echo "usage: $0 BUILD_DIR [FOLDER] [ITERATIONS]" >&2; exit 2; }
build=$1
folder=${2:-}
iterations=${3:-5}
bench="$build/bench/LibraryWalkBench"
made=""
if [ -z "$folder" ]; then
    made=$(mktemp -d)
    folder=$made
    python3 "$(dirname "$0")/make-home-tree.py" "$folder"
fi
cpu() { # processor seconds (user + system, children included) of one bench run
    /usr/bin/time -f "%U %S" "$bench" "$folder" --iterations="$iterations" --benchmark_filter="$1" \
        2>&1 >/tmp/walk-cpu.$$ | tail -1 | awk '{ print $1 + $2 }'
}
none=$(cpu NOTHING)
walk=$(cpu CatalogWalk)
items=$(sed -n 's/^walk .* for \([0-9]*\) items$/\1/p' /tmp/walk-cpu.$$)
find=$(cpu GnuFind)
found=$(sed -n 's/^find over the same scope .* for \([0-9]*\) items$/\1/p' /tmp/walk-cpu.$$)
getfattr=""
if command -v getfattr >/dev/null 2>&1; then
    getfattr=$(cpu FindGetfattr)
fi
rm -f /tmp/walk-cpu.$$
[ -n "$made" ] && rm -rf "$made"
awk -v n="$none" -v w="$walk" -v f="$find" -v g="$getfattr" -v items="$items" -v found="$found" \
    -v it="$iterations" 'BEGIN {
    wi = (w - n) / it / items * 1e6; fi = (f - n) / it / found * 1e6
    printf "walk %.2f us of processor time per item (%d items), find %.2f us per item (%d items): walk/find = %.2f\n",
        wi, items, fi, found, wi / fi
    if (g == "") { print "getfattr is not installed (Debian'"'"'s attr package): no ratio against find + getfattr"; exit }
    gi = (g - n) / it / found * 1e6
    printf "walk %.2f us of processor time per item (%d items), find + getfattr %.2f us per item (%d items): walk/(find + getfattr) = %.2f\n",
        wi, items, gi, found, wi / gi }'
