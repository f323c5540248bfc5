#!/bin/sh
# The catalog walk's processor time per item against two peers over the same scope, all from
# LibraryWalkBench (which builds find's arguments from the walk's own scope rules): GNU find, and find
# handing each item to getfattr (a stat and an attribute listing an item: the facts the walk reads).
# Each side's processor time is that of its median run, read by the bench around the run itself (its
# own for the walk, its children's for the peers), so that the bench's start, its warm-up find and its
# check of the paths are counted on no side. Prints one line for each peer, then each side's part in
# the kernel.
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
status=0
"$bench" "$folder" --iterations="$iterations" >/tmp/walk-cpu.$$ 2>&1 || status=$?
[ -n "$made" ] && rm -rf "$made"
if [ "$status" -ne 0 ]; then
    cat /tmp/walk-cpu.$$ >&2
    rm -f /tmp/walk-cpu.$$
    exit "$status"
fi
per() { sed -n "s/^$1 processor time \([0-9.]*\) us per item, \([0-9.]*\) .*/\\$2/p" /tmp/walk-cpu.$$; }
walk=$(per walk 1)
find=$(per find 1)
getfattr=$(per "find + getfattr" 1)
items=$(sed -n 's/^walk .* for \([0-9]*\) items$/\1/p' /tmp/walk-cpu.$$)
found=$(sed -n 's/^find over the same scope .* for \([0-9]*\) items$/\1/p' /tmp/walk-cpu.$$)
kernel="walk $(per walk 2), find $(per find 2), find + getfattr $(per "find + getfattr" 2)"
rm -f /tmp/walk-cpu.$$
[ -n "$walk" ] && [ -n "$find" ] || { echo "$0: the bench printed no processor times" >&2; exit 2; }
awk -v w="$walk" -v f="$find" -v g="$getfattr" -v items="$items" -v found="$found" -v kernel="$kernel" 'BEGIN {
    printf "walk %.2f us of processor time per item (%d items), find %.2f us per item (%d items): walk/find = %.2f\n",
        w, items, f, found, w / f
    if (g == "") print "getfattr is not installed (Debian'"'"'s attr package): no ratio against find + getfattr"
    else printf "walk %.2f us of processor time per item (%d items), find + getfattr %.2f us per item (%d items): walk/(find + getfattr) = %.2f\n",
        w, items, g, found, w / g
    printf "in the kernel, us per item: %s\n", kernel }'
