#!/bin/sh
# Builds the libFuzzer harnesses of the outside services' readers with clang (not part of the project build):
#   fuzz/NetworkGate/build.sh <output folder>
# then run each for ten minutes, for example: <output folder>/ReadableTextFuzz -max_total_time=600 <corpus>
# (ReadableTextFuzz, PageDecodeFuzz, RelayAnswerFuzz, WikipediaAnswerFuzz, PictureShrinkFuzz)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out=${1:-"$top/../build-fuzz"}
mkdir -p "$out"
flags="-std=c++20 -g -O1 -DQT_USE_QSTRINGBUILDER -fsanitize=fuzzer,address,undefined -fPIC -I$top -I/usr/include/qcoro6 -I/usr/include/qcoro6/qcoro -I/usr/include/qcoro6/QCoro $(pkg-config --cflags Qt6Core icu-uc)"
libs="$(pkg-config --libs Qt6Core icu-uc)"
outside="$top/NetworkGate/Outside"
text="$outside/ReadableText.cpp $outside/HtmlEntities.cpp"
clang++ $flags "$here/ReadableTextFuzz.cpp" $text $libs -o "$out/ReadableTextFuzz"
clang++ $flags "$here/PageDecodeFuzz.cpp" "$outside/PageDecoding.cpp" $text $libs -o "$out/PageDecodeFuzz"
clang++ $flags "$here/RelayAnswerFuzz.cpp" "$outside/BraveRelay.cpp" $text $libs -o "$out/RelayAnswerFuzz"
clang++ $flags "$here/WikipediaAnswerFuzz.cpp" "$outside/WikipediaAnswers.cpp" $text $libs -o "$out/WikipediaAnswerFuzz"
pictures="$top/OrvaneDesign/Thumbnailer"
clang++ $flags $(pkg-config --cflags Qt6Gui) "$here/PictureShrinkFuzz.cpp" "$pictures/PictureShrinking.cpp" \
  "$pictures/PictureDecoding.cpp" "$pictures/PngRows.cpp" $(pkg-config --libs Qt6Gui libpng) $libs \
  -o "$out/PictureShrinkFuzz"
