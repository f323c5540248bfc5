#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Orvane Quon needs.
# Only packages that are missing are installed; as root directly, otherwise through sudo.
#
#   scripts/install-deps.sh
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/options.sh"
options_none "$@"

packages=(
  # toolchain; the build's and the test command's scripts
  cmake ninja-build ccache pkg-config clang-format lld python3
  # the one compiler of every build (cmake/OrvaneToolchain.cmake) and its sanitizers' runtimes (only
  # recommended by clang, so named); the sanitizers' symbolizer (llvm-symbolizer-16, which they look for first and without which they name no
  # function: the leak check's suppressions by function then match nothing)
  clang-16 libclang-rt-16-dev llvm-16
  # Qt 6 and its QML modules
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools qt6-tools-dev
  qt6-shadertools-dev qt6-svg-dev
  # Qt Quick's own accessibility element, which the named accessibility actions extend (its private
  # headers include Qt's own)
  qt6-declarative-private-dev qt6-base-private-dev
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-templates qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qtqml-workerscript qml6-module-qttest
  qml6-module-qtquick-dialogs qml6-module-qt-labs-platform qml6-module-qtqml
  qml6-module-qt-labs-folderlistmodel
  qt6-qpa-plugins
  # the one media player (Qt Multimedia over GStreamer, its decoders, and the registry it is kept local in)
  qt6-multimedia-dev qml6-module-qtmultimedia libgstreamer1.0-dev gstreamer1.0-plugins-base
  gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # async
  qcoro-qt6-dev
  # services
  libcurl4-openssl-dev libssl-dev zlib1g-dev libsqlite3-dev libicu-dev libplist-dev
  libpoppler-qt6-dev libxcb1-dev libattr1-dev libzip-dev
  # a photo's EXIF facts and the facts of audio and video, read in the thumbnail helper
  libexiv2-dev libavformat-dev libavutil-dev
  # WebP pictures fetched from outside, shrunk in the thumbnail helper; large PNGs shrunk row by row there
  qt6-image-formats-plugins libpng-dev
  # the geodesic distances between places
  libgeographiclib-dev
  # the text in a picture, found in the thumbnail helper (English words)
  libtesseract-dev tesseract-ocr-eng
  # the Wi-Fi transmit rate (nl80211); the desktop's settings and apps (GSettings, GDesktopAppInfo)
  libnl-genl-3-dev libglib2.0-dev
  # the selected text of the front application over the accessibility bus; its bus and registry in tests
  libatspi2.0-dev at-spi2-core
  # hands links and folders to the desktop's own apps
  xdg-utils
  # the computer's controls: the sound server's volume (libpulse), the displays' power (X11 DPMS)
  libpulse-dev libxcb-dpms0-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the kinds of file by name (shared-mime-info's database, which Qt reads)
  shared-mime-info
  # the private session buses of the tests
  dbus-daemon
  # a private X server for the tests of panels on every workspace; presses keys there for the
  # test of the global shortcut
  xvfb xdotool
  # lists the freedesktop Trash, to check what the application trashed
  trash-cli
  # read back the archives make_zip made; the peer of the zip benchmark
  unzip zip
  # the page text benchmark's pages and its peer
  html2text python3.11-doc
  # the peers of the duplicates benchmark (jdupes), the storage scan benchmark (gdu), the vitals
  # benchmark (ps and top) and the walk benchmark's find + getfattr (attr)
  jdupes gdu procps attr
  # the peer of the reply picture benchmark
  libjpeg-turbo-progs
  # the peer of the picture shrinking benchmark (vipsthumbnail)
  libvips-tools
  # the peer of the thumbnail benchmark (gdk-pixbuf-thumbnailer)
  libgdk-pixbuf2.0-bin
  # drives the song player over the desktop's media-player interface; locks a PDF for the text test;
  # the peers of the text benchmark (pdftotext, tesseract)
  playerctl qpdf poppler-utils tesseract-ocr
  # look and feel
  fonts-inter adwaita-icon-theme
  # a C.UTF-8 and de_DE locale for tests of number forms
  locales
  # the validators of the desktop entry and the AppStream metainfo; the Debian package's dependencies
  desktop-file-utils appstream dpkg-dev file
  # Debian's own check of the package scripts/make-deb.sh makes
  lintian
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ "${#missing[@]}" -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The number-form tests run under de_DE; make the locale if the machine has not got it.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  as_root sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  as_root sed -i 's/^# *en_US.UTF-8 UTF-8/en_US.UTF-8 UTF-8/' /etc/locale.gen
  as_root locale-gen >/dev/null
fi
