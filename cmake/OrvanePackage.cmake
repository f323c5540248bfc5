# The Debian package that `cpack -G DEB` makes from a build folder: what `cmake --install` puts in place,
# stripped, under /usr. The libraries the programs link are found by dpkg-shlibdeps; what they load by
# name at run time (QML modules, Qt's plugins, the media and text libraries of the thumbnail helper, the
# sound and picture plugins of the media player, the desktop's helpers) no tool can find, so it is named
# here.
set(CPACK_PACKAGE_NAME "orvane-quon")
set(CPACK_PACKAGE_VENDOR "Orvane Quon developers")
set(CPACK_PACKAGE_CONTACT "Orvane Quon developers <dev@orvane.invalid>")
# The summary is the metainfo's, so that the package and the software centres say the same.
set(ORVANE_METAINFO "${PROJECT_SOURCE_DIR}/Orvane_Quon/Desktop/org.orvane.Quon.metainfo.xml")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORVANE_METAINFO}")
file(READ "${ORVANE_METAINFO}" _orvane_metainfo)
if(NOT _orvane_metainfo MATCHES "<summary>([^<]+)</summary>")
  message(FATAL_ERROR "${ORVANE_METAINFO} has no summary")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_MATCH_1}")
# One string: the lines of a Debian description are at most 80 characters long, the first space
# included, which dpkg puts before each.
set(CPACK_PACKAGE_DESCRIPTION "Orvane Quon looks after your home folder and your computer: it finds your
files by kind, place and words, shows duplicates and old downloads, cleans up
caches, and shows the computer's health.")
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
  qml6-module-qt-labs-folderlistmodel qml6-module-qtmultimedia
  # Qt's plugins: the display's, SVG icons and pictures, WebP pictures
  qt6-qpa-plugins libqt6svg6 qt6-image-formats-plugins
  # the media player's decoders
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad gstreamer1.0-libav
  # loaded by the thumbnail helper when it first reads a song's or a film's facts; the English words
  # it recognises in pictures
  libavformat59 libavutil57 tesseract-ocr-eng
  # loaded by the network gate's transport when it first fetches; by the first digest or update check
  # (the crypto library), the first archive made (the zip writer) and the first reading of the volume
  libcurl4 libssl3 libzip4 libpulse0
  # the kinds of file by name; links and folders handed to the desktop's apps; the accessibility bus
  shared-mime-info xdg-utils at-spi2-core)
# The design's views and the process table's per-column cell pools use Qt's private classes, whose
# layout may change in any release of Qt: the package holds to the one it was built against, through the
# versions Debian's Qt libraries provide for exactly that.
list(APPEND ORVANE_PACKAGE_LOADED "qt6-base-abi (= ${Qt6Core_VERSION})" "qt6-declarative-abi (= ${Qt6Qml_VERSION})")
list(JOIN ORVANE_PACKAGE_LOADED ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The window's typeface and icons; without them it draws with the system's own.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-inter, adwaita-icon-theme")

# What every Debian package's documentation folder holds: the copyright in Debian's machine-readable
# form, and the changelog, made from the releases the metainfo lists (the build stops when the newest
# of them is not the project's version).
include(GNUInstallDirs)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ORVANE_PACKAGE_TEXTS "${PROJECT_SOURCE_DIR}/cmake/package-texts.py")
set(_orvane_doc "${PROJECT_BINARY_DIR}/package-doc")
configure_file("${PROJECT_SOURCE_DIR}/Orvane_Quon/Desktop/copyright.in" "${_orvane_doc}/copyright" @ONLY)
add_custom_command(OUTPUT "${_orvane_doc}/changelog.gz"
  COMMAND Python3::Interpreter "${ORVANE_PACKAGE_TEXTS}" changelog "${ORVANE_METAINFO}" "${PROJECT_VERSION}"
          "${CPACK_PACKAGE_NAME}" "${CPACK_PACKAGE_CONTACT}" "${_orvane_doc}/changelog"
  COMMAND Python3::Interpreter "${ORVANE_PACKAGE_TEXTS}" gzip "${_orvane_doc}/changelog" "${_orvane_doc}/changelog.gz"
  DEPENDS "${ORVANE_METAINFO}" "${ORVANE_PACKAGE_TEXTS}"
  COMMENT "Making the Debian changelog from the metainfo's releases"
  VERBATIM)
add_custom_target(orvane-package-doc ALL DEPENDS "${_orvane_doc}/changelog.gz")
install(FILES "${_orvane_doc}/copyright" "${_orvane_doc}/changelog.gz"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")

# The software centres' picture of the main window, made by the screenshot program over a sandbox of
# sample files (tools/OrvaneShot/make-home-sandbox.py), offscreen and away from the builder's own
# settings, desktop and buses. A metainfo file may name a screenshot only by a web address; a catalog
# may name it by a place of this computer, so the picture is installed with a catalog holding the
# metainfo's component, its package, icon and screenshot. The software centres read the catalog's
# component in place of the metainfo's. Made when the package is made (scripts/make-deb.sh).
option(ORVANE_PACKAGE_SCREENSHOT "Picture the main window and install it with an AppStream catalog" OFF)
if(ORVANE_PACKAGE_SCREENSHOT)
  set(_orvane_shots "${PROJECT_BINARY_DIR}/package-screenshot")
  set(_orvane_sandbox "${PROJECT_SOURCE_DIR}/tools/OrvaneShot")
  set(_orvane_picture "${_orvane_shots}/main-window.png")
  add_custom_command(OUTPUT "${_orvane_picture}"
    COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_orvane_shots}/home" "${_orvane_shots}/own" "${_orvane_shots}/out"
    COMMAND Python3::Interpreter "${_orvane_sandbox}/make-home-sandbox.py" "${_orvane_shots}/home"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${_orvane_shots}/own"
    COMMAND "${CMAKE_COMMAND}" -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=DBUS_SESSION_BUS_ADDRESS
            "HOME=${_orvane_shots}/own" "XDG_CONFIG_HOME=${_orvane_shots}/own/config"
            "XDG_CACHE_HOME=${_orvane_shots}/own/cache" "XDG_DATA_HOME=${_orvane_shots}/home/.local/share"
            QT_QPA_PLATFORM=offscreen
            "$<TARGET_FILE:orvane-shot>" --sandbox "${_orvane_shots}/home" --front home --appearance light
            --out "${_orvane_shots}/out"
    COMMAND "${CMAKE_COMMAND}" -E copy "${_orvane_shots}/out/main-window.png" "${_orvane_picture}"
    DEPENDS orvane-shot "${_orvane_sandbox}/make-home-sandbox.py" "${_orvane_sandbox}/sandbox_photo.py"
            "${_orvane_sandbox}/sandbox_sign.py"
    COMMENT "Picturing the main window for the software centres"
    VERBATIM)
  set(_orvane_media "${CPACK_PACKAGE_NAME}")
  set(_orvane_catalog "${_orvane_shots}/${CPACK_PACKAGE_NAME}.xml")
  set(_orvane_desktop "${PROJECT_SOURCE_DIR}/Orvane_Quon/Desktop/org.orvane.Quon.desktop")
  add_custom_command(OUTPUT "${_orvane_catalog}"
    COMMAND Python3::Interpreter "${ORVANE_PACKAGE_TEXTS}" catalog "${ORVANE_METAINFO}" "${_orvane_desktop}"
            "${CPACK_PACKAGE_NAME}" "file://${CMAKE_INSTALL_FULL_DATADIR}/${_orvane_media}" "${_orvane_catalog}"
            --screenshot screenshots/main-window.png "${_orvane_picture}"
            "Your files by kind and what can be cleaned up"
    DEPENDS "${_orvane_picture}" "${ORVANE_METAINFO}" "${_orvane_desktop}" "${ORVANE_PACKAGE_TEXTS}"
    VERBATIM)
  add_custom_target(orvane-package-screenshot ALL DEPENDS "${_orvane_catalog}")
  install(FILES "${_orvane_picture}" DESTINATION "${CMAKE_INSTALL_DATADIR}/${_orvane_media}/screenshots")
  install(FILES "${_orvane_catalog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/swcatalog/xml")
endif()
include(CPack)
