#!/usr/bin/env bash
# Builds Orvane Quon and the screenshot tool (build-release/tools/orvane-shot), then starts the
# application. Arguments are passed to the application, e.g. -sandbox FOLDER.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANE_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target Orvane_Quon orvane-shot
exec "$build/Orvane_Quon/orvane-quon" "$@"
