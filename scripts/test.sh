#!/usr/bin/env bash
# Checks the C++ files' format, their coroutines and the modules' layers, then builds everything twice
# with warnings as errors and runs every test through CTest, offscreen, on each build: the sanitizer
# build (AddressSanitizer + UndefinedBehaviorSanitizer) under C.UTF-8, and the shipped build, the one
# the package and the run command are made from, under de_DE.UTF-8 (scripts/builds.sh). It lints the QML
# too. It installs the packages it needs first (scripts/install-deps.sh) and builds in build-tests and
# build-shipped.
#
#   scripts/test.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/options.sh"
options_none "$@"
"$root/scripts/install-deps.sh"
. "$root/scripts/builds.sh"
# Every core this run may use, unless ORVANE_TEST_JOBS names fewer (a shared machine).
jobs="${ORVANE_TEST_JOBS:-$(nproc)}"
# The C++ files keep the project's .clang-format; a difference fails the run before anything is built.
# The files are checked on every core, in batches.
git -C "$root" ls-files -z '*.cpp' '*.h' \
  | (cd "$root" && xargs -0 -P "$jobs" -n 100 clang-format --dry-run --Werror)
# Every co_await is a statement of its own (the forms a compiler's coroutines are surest on).
python3 "$root/tools/check-coroutines.py"
# The desktop entry and the AppStream metainfo pass Debian's validators (the metainfo's addresses are not
# fetched: the run needs no network).
desktop-file-validate "$root/Orvane_Quon/Desktop/org.orvane.Quon.desktop"
appstreamcli validate --no-net "$root/Orvane_Quon/Desktop/org.orvane.Quon.metainfo.xml"
# Tests run two for each core: a test spends about half its time waiting (on its timers, its private X
# server and buses, the programs it starts), and with one for each core a 2-core run left the processor
# idle for a third of the suite.
test_jobs=$((jobs * 2))
export QT_QPA_PLATFORM=offscreen

# The sanitizer build, with the tests, the benchmarks and the fuzz harnesses.
sanitized="$root/build-tests"
configure_sanitized "$sanitized" -DORVANE_WERROR=ON -DORVANE_BUILD_TESTS=ON -DORVANE_BUILD_BENCH=ON \
                    --graphviz="$sanitized/deps.dot"
# The link graph keeps the layers the README draws, each module links what it includes, and the README's
# layout table names every module folder.
python3 "$root/tools/check-layers.py" "$sanitized"
cmake --build "$sanitized" -j "$jobs"
# The QML modules pass qmllint (Qt's own lint targets, with each module's import paths and resources).
cmake --build "$sanitized" --target all_qmllint
echo "test: the suite on the sanitizer build ($sanitized), under C.UTF-8"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:handle_sigill=1" \
LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  ctest --test-dir "$sanitized" --output-on-failure -j "$test_jobs" --timeout 300

# The shipped build, with the tests: what depends on optimisation (a miscompiled coroutine, a read of
# memory the sanitizers' allocator happens to keep, a race the slower build never meets) fails here.
shipped="$root/build-shipped"
configure_shipped "$shipped" -DORVANE_WERROR=ON -DORVANE_BUILD_TESTS=ON
cmake --build "$shipped" -j "$jobs"
# The whole suite again, under German, whose decimal separator is a comma: no text may follow the C
# library's locale. CTest gives each test C.UTF-8; the test programs' main takes this one instead.
echo "test: the suite on the shipped build ($shipped), under de_DE.UTF-8"
ORVANE_TEST_LOCALE=de_DE.UTF-8 ctest --test-dir "$shipped" --output-on-failure -j "$test_jobs" --timeout 300
