#!/bin/sh
# Builds the libFuzzer harnesses of the outside services' readers with clang (not part of the test run):
#   fuzz/NetworkGate/build.sh <output folder>
# then run each for ten minutes, for example: <output folder>/ReadableTextFuzz -max_total_time=600 <corpus>
# (ReadableTextFuzz, PageDecodeFuzz, RelayAnswerFuzz, WikipediaAnswerFuzz, PictureShrinkFuzz)
exec "$(dirname "$0")/../build.sh" NetworkGate "$@"
