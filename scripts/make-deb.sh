#!/usr/bin/env bash
# Makes the Debian package build-deb/orvane-quon_VERSION_ARCH.deb: the shipped build of the application
# and its thumbnail helper (scripts/builds.sh; the test command's second suite runs on the same build),
# installed under /usr and stripped by CPack, with the dependencies dpkg-shlibdeps finds and the ones it
# loads by name, and the software centres' screenshot of the main window (cmake/OrvanePackage.cmake). The package may hold no path of this machine's source or build folder (an
# installed copy would follow it to a file of a build folder), and lintian, Debian's own check of a
# package, may find no error and no warning in it.
# Set ORVANE_BUILD_JOBS to build with fewer jobs than cores.
#
#   scripts/make-deb.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/options.sh"
options_none "$@"
"$root/scripts/install-deps.sh"
. "$root/scripts/builds.sh"
build="$root/build-deb"
configure_shipped "$build" -DORVANE_BUILD_TESTS=OFF -DORVANE_PACKAGE_SCREENSHOT=ON -DCMAKE_INSTALL_PREFIX=/usr
cmake --build "$build" ${ORVANE_BUILD_JOBS:+-j "$ORVANE_BUILD_JOBS"}
rm -f "$build"/orvane-quon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package="$(ls "$build"/orvane-quon_*.deb)"
contents="$(mktemp -d)"
trap 'rm -rf "$contents"' EXIT
dpkg-deb --extract "$package" "$contents"
if grep -rlF -e "$root" -e "$(realpath "$build")" "$contents"; then
  echo "make-deb: the files above hold a path of this machine's folders" >&2
  exit 1
fi
if ! lintian --fail-on error,warning "$package"; then
  echo "make-deb: lintian finds the errors or warnings above in $package" >&2
  exit 1
fi
dpkg-deb --info "$package" | grep -E '^ (Package|Version|Installed-Size|Depends|Recommends):'
echo "$package"
