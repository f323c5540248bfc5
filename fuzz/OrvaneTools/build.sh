#!/bin/sh
# Builds the libFuzzer harnesses of the document readers with clang (not part of the project build):
#   fuzz/OrvaneTools/build.sh <output folder>
# then run, for example: <output folder>/RtfFuzz -max_total_time=600 <corpus folder>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${1:-"$top/../build-fuzz"}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fPIC -I$top $(pkg-config --cflags Qt6Core zlib)"
libs="$(pkg-config --libs Qt6Core zlib)"
common="$top/OrvaneTools/Documents/RichText.cpp $top/OrvaneTools/Documents/TextEncodings.cpp $top/OrvaneTools/Documents/ZipBudget.cpp"
clang++ $flags "$here/RtfFuzz.cpp" $common $libs -o "$out/RtfFuzz"
clang++ $flags "$here/ZipFuzz.cpp" $common $libs -o "$out/ZipFuzz"
clang++ $flags "$here/MailDraftFuzz.cpp" "$top/OrvaneTools/Documents/MailDraft.cpp" \
  "$top/OrvaneTools/Documents/TextEncodings.cpp" "$top/Platform/FileDescriptor.cpp" $libs -o "$out/MailDraftFuzz"
