# The desktop package: `cpack -G DEB` in the build folder (or
# `cmake --build build --target package`) makes quendrel_<version>_<arch>.deb.
# The program goes to /usr/games and its data to /usr/share/games/quendrel,
# where the program finds it beside itself (../share/games/quendrel).
set(QUENDREL_VERSION 1.0.0)

# The launcher icons, drawn by the build from the browser's icon picture.
find_program(QUENDREL_NODE node)
set(ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
if(QUENDREL_NODE)
  set(ICON_STAMP ${ICON_DIR}/hicolor/512x512/apps/quendrel.png)
  add_custom_command(OUTPUT ${ICON_STAMP}
    COMMAND ${QUENDREL_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/packaging/desktop-icons.mjs ${ICON_DIR}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/desktop-icons.mjs ${CMAKE_CURRENT_SOURCE_DIR}/web/icons.mjs
    COMMENT "Drawing the launcher icons" VERBATIM)
  add_custom_target(desktop_icons ALL DEPENDS ${ICON_STAMP})
  install(DIRECTORY ${ICON_DIR}/hicolor DESTINATION share/icons)
else()
  message(WARNING "node was not found: the package will have no launcher icons (apt-get install nodejs).")
endif()

# Debian wants the changelog and the manual page compressed, with no time stamp inside.
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(MANPAGE_GZ ${CMAKE_BINARY_DIR}/packaging/quendrel.6.gz)
function(quendrel_gzip source packed)
  add_custom_command(OUTPUT ${packed}
    COMMAND sh -c "gzip -9n -c '${CMAKE_CURRENT_SOURCE_DIR}/packaging/${source}' > '${packed}'"
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${source} VERBATIM)
endfunction()
quendrel_gzip(changelog ${CHANGELOG_GZ})
quendrel_gzip(quendrel.6 ${MANPAGE_GZ})
add_custom_target(package_changelog ALL DEPENDS ${CHANGELOG_GZ} ${MANPAGE_GZ})
install(FILES ${MANPAGE_GZ} DESTINATION share/man/man6)

install(FILES packaging/quendrel.desktop DESTINATION share/applications)
install(FILES packaging/quendrel.metainfo.xml DESTINATION share/metainfo)
install(FILES packaging/copyright ${CHANGELOG_GZ} DESTINATION share/doc/quendrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrel)
set(CPACK_PACKAGE_VERSION ${QUENDREL_VERSION})
set(CPACK_PACKAGE_CONTACT "Quendrel developers <quendrel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "car-parking game")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quendrel is a 3D car-parking game: drive each car of a level into its bay
 between walls, cones and moving traffic, line it up and stop, before three
 knocks end the attempt. Ten levels, three stars each, a practice mode and
 replays. It plays with the keyboard, a gamepad or the mouse.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The text is drawn with DejaVu Sans from the system's fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
include(CPack)
