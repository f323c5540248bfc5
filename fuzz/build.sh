#!/bin/sh
# Builds one folder's libFuzzer harnesses with clang (not part of the test run), as a CMake build of the
# project with ORVANE_FUZZ:
#   fuzz/build.sh <OrvaneTools | NetworkGate> [<output folder>]
# The harnesses take their sources and libraries from the very CMake targets the test run builds and
# replays (fuzz/CMakeLists.txt), so that a harness cannot stop linking unseen. The build itself stays in
# <output folder>/.cmake for the next run; ORVANE_FUZZ_JOBS sets how many compile at once.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/options.sh"
options_none "$@"
# The first word names a folder of harnesses beside this script (one with a build.sh of its own),
# checked before anything is made.
case "${1:-}" in
"" | . | .. | */*) known=0 ;;
*) [ -f "$here/$1/build.sh" ] && known=1 || known=0 ;;
esac
if [ "$known" = 0 ] || [ $# -gt 2 ]; then
    echo "usage: $0 <OrvaneTools | NetworkGate> [<output folder>]" >&2
    exit 2
fi
folder=$1
top=$(cd "$here/.." && pwd)
out=${2:-"$top/../build-fuzz"}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cmake -S "$top" -B "$out/.cmake" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DORVANE_FUZZ=ON -DORVANE_FUZZ_OUTPUT="$out" \
      -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$out/.cmake" -j "${ORVANE_FUZZ_JOBS:-$(nproc)}" --target "fuzz-$folder"
