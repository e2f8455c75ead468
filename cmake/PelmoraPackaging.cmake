# The Debian package, made by "cpack -G DEB" (scripts/package) from the
# install rules: pelmora-viewer_<version>_<arch>.deb.

set(PELMORA_PACKAGE_MAINTAINER "The Pelmora Viewer developers <pelmora-viewer@example.org>" CACHE STRING
  "Maintainer of the Debian package, \"Name <address>\"")

# pelmora_install_gzipped(<file> <destination>)
#
# Installs <file> compressed, as <name>.gz, the way Debian keeps manual pages
# and change logs. -n leaves the name and time out of the archive, so the
# package does not change with the build time.
function(pelmora_install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  string(MAKE_C_IDENTIFIER ${name} id)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND gzip -9nkf ${file}
    DEPENDS ${file}
    VERBATIM)
  add_custom_target(pelmora_gzip_${id} ALL DEPENDS ${file}.gz)
  install(FILES ${file}.gz DESTINATION ${destination})
endfunction()

set(PELMORA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pelmora-viewer)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright DESTINATION ${PELMORA_DOC_DIR})
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
pelmora_install_gzipped(${CMAKE_BINARY_DIR}/doc/changelog ${PELMORA_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmora-viewer)
set(CPACK_PACKAGE_VENDOR "The Pelmora Viewer developers")
set(CPACK_PACKAGE_CONTACT ${PELMORA_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "dash camera recording viewer with GPS map and G-sensor chart
Pelmora Viewer plays the MP4 and MOV recordings of a vehicle dash camera
and shows, in step with the picture, where the vehicle was and how it
moved: the route and a moving marker on a web map (OpenStreetMap,
Google or Baidu), a speedometer, a compass, the coordinates, a
three-axis G-sensor chart and the trip figures. Its interface speaks
Japanese, English and Simplified Chinese.
.
The package also holds pelmora-track, which writes the GPS log of
recordings as GPX, KML, CSV or JSON, and saves a range of a drive as an
untouched clip with its track and a checksum manifest.")
# The libraries the programs link come from dpkg-shlibdeps; the rest is
# loaded at run time: libVLC's plugins (and their cache, without which every
# start scans them), the SQLite driver of Qt SQL, Qt's own translations, and
# fonts for the Japanese and Chinese texts.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "vlc-plugin-base, libvlc-bin, libqt5sql5-sqlite, qttranslations5-l10n, fonts-noto-cjk | fonts-wqy-microhei")
include(CPack)
