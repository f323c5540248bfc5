#!/bin/sh
# Builds the libFuzzer harnesses of the document readers with clang (not part of the test run):
#   fuzz/OrvaneTools/build.sh [<output folder>]
# then run, for example: <output folder>/RtfFuzz -max_total_time=600 <corpus folder>
# (RtfFuzz, ZipFuzz, MailDraftFuzz)
. "$(dirname "$0")/../../scripts/options.sh"
options_none "$@"
[ $# -le 1 ] || { echo "usage: $0 [<output folder>]" >&2; exit 2; }
exec "$(dirname "$0")/../build.sh" OrvaneTools "$@"
