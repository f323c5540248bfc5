# The Debian package that `cpack -G DEB` makes from a build folder: what `cmake --install` puts in place,
# stripped, under /usr. The libraries the programs link are found by dpkg-shlibdeps; what they load by
# name at run time (QML modules, Qt's plugins, the media and text libraries of the thumbnail helper, the
# sound and picture plugins of the media player, the desktop's helpers) no tool can find, so it is named
# here.
set(CPACK_PACKAGE_NAME "orvane-quon")
set(CPACK_PACKAGE_VENDOR "Orvane Quon developers")
set(CPACK_PACKAGE_CONTACT "Orvane Quon developers <dev@orvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Your home folder and your computer's health in one window")
set(CPACK_PACKAGE_DESCRIPTION
  "Orvane Quon looks after your home folder and your computer: it finds your files by kind, place and\n"
  "words, shows duplicates and old downloads, cleans up caches, and shows the computer's health.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(ORVANE_PACKAGE_LOADED
  # the QML modules the views import
  qml6-module-qtquick qml6-module-qtqml qml6-module-qtqml-workerscript qml6-module-qtquick-controls
  qml6-module-qtquick-templates qml6-module-qtquick-layouts qml6-module-qtquick-window
  qml6-module-qtquick-shapes qml6-module-qtquick-dialogs qml6-module-qt-labs-platform
  qml6-module-qt-labs-folderlistmodel qml6-module-qt5compat-graphicaleffects qml6-module-qtmultimedia
  # Qt's plugins: the display's, SVG icons and pictures, WebP pictures
  qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  # the media player's decoders
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # loaded by the thumbnail helper when it first reads a song's or a film's facts; the English words
  # it recognises in pictures
  libavformat59 libavutil57 tesseract-ocr-eng
  # the kinds of file by name; links and folders handed to the desktop's apps; the accessibility bus
  shared-mime-info xdg-utils at-spi2-core)
list(JOIN ORVANE_PACKAGE_LOADED ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The window's typeface and icons; without them it draws with the system's own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-inter, adwaita-icon-theme")
include(CPack)
