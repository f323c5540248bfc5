#!/bin/sh
# Builds the libFuzzer harnesses of the outside services' readers with clang (not part of the test run):
#   fuzz/NetworkGate/build.sh [<output folder>]
# then run each for ten minutes, for example: <output folder>/ReadableTextFuzz -max_total_time=600 <corpus>
# (ReadableTextFuzz, PageDecodeFuzz, RelayAnswerFuzz, WikipediaAnswerFuzz, PictureShrinkFuzz)
. "$(dirname "$0")/../../scripts/options.sh"
options_none "$@"
[ $# -le 1 ] || { echo "usage: $0 [<output folder>]" >&2; exit 2; }
exec "$(dirname "$0")/../build.sh" NetworkGate "$@"
