#!/usr/bin/env bash
# Checks the C++ files' format and the modules' layers, builds everything with warnings as errors and
# AddressSanitizer + UndefinedBehaviorSanitizer, lints the QML, then runs every test through CTest,
# offscreen, under C.UTF-8 and again under de_DE.UTF-8. It installs the packages it needs first
# (scripts/install-deps.sh) and builds in build-tests.
#
#   scripts/test.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/options.sh"
options_none "$@"
"$root/scripts/install-deps.sh"
# Every core this run may use, unless ORVANE_TEST_JOBS names fewer (a shared machine).
jobs="${ORVANE_TEST_JOBS:-$(nproc)}"
# The C++ files keep the project's .clang-format; a difference fails the run before anything is built.
# The files are checked on every core, in batches.
git -C "$root" ls-files -z '*.cpp' '*.h' \
  | (cd "$root" && xargs -0 -P "$jobs" -n 100 clang-format --dry-run --Werror)
# The desktop entry and the AppStream metainfo pass Debian's validators (the metainfo's addresses are not
# fetched: the run needs no network).
desktop-file-validate "$root/Orvane_Quon/Desktop/org.orvane.Quon.desktop"
appstreamcli validate --no-net "$root/Orvane_Quon/Desktop/org.orvane.Quon.metainfo.xml"
build="$root/build-tests"
# Tests run two for each core: a test spends about half its time waiting (on its timers, its private X
# server and buses, the programs it starts), and with one for each core a 2-core run left the processor
# idle for a third of the suite.
test_jobs=$((jobs * 2))
# Line tables only: enough for sanitizer reports, and much lighter to compile and link. Undefined
# behaviour traps (ASan's handle_sigill prints where), which keeps a 2-core run well inside its time.
# The QML is compiled ahead of time, as the application ships it, so that every view test runs the
# compiled bindings: they convert values otherwise than the engine does, and a binding that works
# read by the engine can fail compiled.
# Compiled with clang, which compiles a group of this tree's files with the sanitizers in about three
# fifths of GCC's processor time and half its memory (the build is most of a two-core run); the
# application, its release build and its package keep GCC, and the code builds warning-free with both.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
      -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
      -DORVANE_WERROR=ON -DORVANE_SANITIZE=ON -DORVANE_UBSAN_TRAP=ON -DORVANE_QML_CACHEGEN=ON \
      -DORVANE_BUILD_TESTS=ON -DORVANE_BUILD_BENCH=ON --graphviz="$build/deps.dot" >/dev/null
# The link graph keeps the layers the README draws, each module links what it includes, and the README's
# layout table names every module folder.
python3 "$root/tools/check-layers.py" "$build"
cmake --build "$build" -j "$jobs"
# The QML modules pass qmllint (Qt's own lint targets, with each module's import paths and resources).
cmake --build "$build" --target all_qmllint
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:handle_sigill=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$test_jobs" --timeout 300
# The whole suite again under German, whose decimal separator is a comma: no text may follow the C
# library's locale. CTest gives each test C.UTF-8; the test programs' main takes this one instead.
ORVANE_TEST_LOCALE=de_DE.UTF-8 ctest --test-dir "$build" --output-on-failure -j "$test_jobs" --timeout 300
