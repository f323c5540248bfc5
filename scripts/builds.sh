# shellcheck shell=bash
# The two kinds of build the scripts make, each configured here once, with the compiler that
# cmake/OrvaneToolchain.cmake names:
# - the shipped build: Release, with the hardening cmake/OrvaneCompiler.cmake gives every optimised
#   build and the QML compiled ahead of time. The package (scripts/make-deb.sh), the run command
#   (scripts/run.sh) and the test command's second suite are built so, and nothing else is shipped;
# - the sanitizer build: Debug with AddressSanitizer and UndefinedBehaviorSanitizer, the QML compiled
#   ahead of time as it ships, for the test command's first suite.
#
#   . "$root/scripts/builds.sh"
#   configure_shipped FOLDER [CMAKE OPTIONS...]
#   configure_sanitized FOLDER [CMAKE OPTIONS...]

configure_shipped() {
  local folder="$1"
  shift
  cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_QML_CACHEGEN=ON "$@" >/dev/null
}

# Line tables only: enough for sanitizer reports, and much lighter to compile and link. Undefined
# behaviour traps (ASan's handle_sigill prints where), which keeps a 2-core run well inside its time.
configure_sanitized() {
  local folder="$1"
  shift
  cmake -S "$root" -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
        -DORVANE_SANITIZE=ON -DORVANE_UBSAN_TRAP=ON -DORVANE_QML_CACHEGEN=ON "$@" >/dev/null
}
