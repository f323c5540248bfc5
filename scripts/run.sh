#!/usr/bin/env bash
# Builds Orvane Quon and the screenshot tool (build-release/tools/orvane-shot) as the package builds them
# (scripts/builds.sh), then starts the application, installing the packages it needs first
# (scripts/install-deps.sh).
#
#   scripts/run.sh [-sandbox FOLDER] [-- APPLICATION ARGUMENTS...]
#
# -sandbox FOLDER starts the application on FOLDER in place of the home folder. Words that are not
# options are handed to the application as they are; any other option for the application (Qt's own,
# -platform offscreen for one) follows "--", so that a mistyped option is refused before the build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/options.sh"
arguments=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h|--help) options_usage ;;
    -sandbox)
      [ $# -ge 2 ] || { echo "$0: -sandbox needs a folder after it" >&2; exit 2; }
      arguments+=("$1" "$2"); shift 2 ;;
    --) shift; arguments+=("$@"); break ;;
    -*) options_refuse "$1" ;;
    *) arguments+=("$1"); shift ;;
  esac
done
"$root/scripts/install-deps.sh"
. "$root/scripts/builds.sh"
build="$root/build-release"
configure_shipped "$build" -DORVANE_BUILD_TESTS=OFF
cmake --build "$build" --target Orvane_Quon orvane-shot
exec "$build/Orvane_Quon/orvane-quon" "${arguments[@]}"
