# SPDX-License-Identifier: GPL-3.0-or-later
# Debian package of the program: `cpack -G DEB` in a build directory. Build it from the release
# preset (cmake --preset release && cmake --build --preset release && cd build/release &&
# cpack -G DEB); a package from the asan build carries sanitizer-built programs and depends
# on the sanitizer runtimes as well.
set(CPACK_PACKAGE_NAME velquin)
set(CPACK_PACKAGE_VENDOR "The Velquin developers")
set(CPACK_PACKAGE_CONTACT "The Velquin developers <${VELQUIN_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Velquin draws the observed points, the calculated curve, the difference
curve and the reflection marks of a pattern refined with Fendrel, with the
ranges, sizes, fonts and colours a journal asks for, and saves the figure as
PNG, JPEG, TIFF, PDF or SVG. The figure follows the pattern file as it is
rewritten. velquin-render draws the same figure from scripts.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
# The runtime packages of Debian 12 that hold the libraries the programs link (dpkg -S on
# what ldd lists, versions as dpkg-shlibdeps finds them; Qt at the version built against). The
# PNG, JPEG and platform plugins come with libqt6gui6, the SVG one with libqt6svg6; TIFF is
# written by a plugin of qt6-image-formats-plugins, which no library pulls in.
set(velquin_deb_depends
    "libc6 (>= 2.34)" "libstdc++6 (>= 11)" "libgcc-s1 (>= 3.0)"
    "libqt6core6 (>= 6.4)" "libqt6gui6 (>= 6.4)" "libqt6widgets6 (>= 6.4)"
    "libqt6printsupport6 (>= 6.4)" "libqt6svg6 (>= 6.4)" "qt6-image-formats-plugins (>= 6.4)"
    "libqcustomplot2.1-qt6 (>= 2.1.0)" "libpng16-16 (>= 1.6.2)")
if(VELQUIN_SANITIZE)
  list(APPEND velquin_deb_depends libasan8 libubsan1)
endif()
list(JOIN velquin_deb_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# Metric-compatible stand-ins for the figure fonts (Times New Roman, Arial, Calibri, Cambria).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, fonts-crosextra-carlito, fonts-crosextra-caladea, fonts-texgyre")

# What Debian asks of every package besides the programs: the copyright and licence of each part
# (machine-readable, DEP-5) and the changelog, compressed as the manual pages are.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(velquin_changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${velquin_changelog}
  COMMAND ${CMAKE_COMMAND} "-DCOMMAND=${GZIP_PROGRAM};-9nc;${PROJECT_SOURCE_DIR}/packaging/changelog"
          -DOUTPUT=${velquin_changelog} -P ${PROJECT_SOURCE_DIR}/packaging/WriteOutput.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_SOURCE_DIR}/packaging/WriteOutput.cmake
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(velquin_changelog ALL DEPENDS ${velquin_changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${velquin_changelog} DESTINATION share/doc/velquin)

include(CPack)
