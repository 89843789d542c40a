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

# Who maintains the package and who holds the copyright come from the repository,
# never from a made-up address: -DQUENDREL_PACKAGE_MAINTAINER="Name <address>", else
# Debian's DEBFULLNAME and DEBEMAIL, else the repository's git identity.
set(QUENDREL_PACKAGE_MAINTAINER "" CACHE STRING "The package's Maintainer field: Name <address>")
find_package(Git QUIET)
function(quendrel_git out)
  set(${out} "" PARENT_SCOPE)
  if(GIT_EXECUTABLE AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} ${ARGN} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
      OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed)
      set(${out} "${text}" PARENT_SCOPE)
    endif()
  endif()
endfunction()
set(maintainer "${QUENDREL_PACKAGE_MAINTAINER}")
if(NOT maintainer AND DEFINED ENV{DEBFULLNAME} AND DEFINED ENV{DEBEMAIL})
  set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(NOT maintainer)
  quendrel_git(git_name config user.name)
  quendrel_git(git_email config user.email)
  if(git_name AND git_email)
    set(maintainer "${git_name} <${git_email}>")
  endif()
endif()
if(NOT maintainer MATCHES "^[^<>]+ <[^<> ]+@[^<> ]+>$")
  message(WARNING "The package has no maintainer (\"${maintainer}\" is not \"Name <address>\"): configure with "
    "-DQUENDREL_PACKAGE_MAINTAINER=\"Name <address>\" or set DEBFULLNAME and DEBEMAIL before cpack.")
  set(maintainer "")
endif()

# The copyright: the years and authors of the repository's history, and the
# licence text the repository carries (LICENSE or COPYING); without one no licence
# is granted, and the file says so.
quendrel_git(years log --format=%ad --date=format:%Y)
string(REPLACE "\n" ";" years "${years}")
list(REMOVE_DUPLICATES years)
list(SORT years)
quendrel_git(holders log --format=%an)
string(REPLACE "\n" ";" holders "${holders}")
list(REMOVE_DUPLICATES holders)
list(SORT holders)
if(years)
  list(GET years 0 first_year)
  list(GET years -1 last_year)
  set(QUENDREL_COPYRIGHT_YEARS ${first_year})
  if(NOT first_year STREQUAL last_year)
    set(QUENDREL_COPYRIGHT_YEARS ${first_year}-${last_year})
  endif()
else()
  string(TIMESTAMP QUENDREL_COPYRIGHT_YEARS "%Y" UTC)
endif()
if(holders)
  list(JOIN holders ", " QUENDREL_COPYRIGHT_HOLDERS)
else()
  string(REGEX REPLACE " <.*" "" QUENDREL_COPYRIGHT_HOLDERS "${maintainer}")
endif()
set(licence_file "")
foreach(name LICENSE LICENSE.txt LICENSE.md COPYING)
  if(NOT licence_file AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    set(licence_file ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  endif()
endforeach()
if(licence_file)
  set(QUENDREL_LICENSE_NAME "custom" CACHE STRING "The licence's short name in the copyright file")
  file(READ ${licence_file} licence)
else()
  set(QUENDREL_LICENSE_NAME "proprietary")
  set(licence "No licence is granted. The repository this package is built from carries no
licence, so all rights are reserved by the copyright holders named above.
")
endif()
# Debian's format: every line indented by one space, an empty line as " .".
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
set(QUENDREL_LICENSE_TEXT "${licence}")
set(QUENDREL_MAINTAINER "${maintainer}")
configure_file(packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)

# Debian wants the changelog and the manual page compressed, with no time stamp inside.
set(CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
set(MANPAGE_GZ ${CMAKE_BINARY_DIR}/packaging/quendrel.6.gz)
function(quendrel_gzip source packed)
  add_custom_command(OUTPUT ${packed}
    COMMAND sh -c "gzip -9n -c '${source}' > '${packed}'"
    DEPENDS ${source} VERBATIM)
endfunction()
quendrel_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CHANGELOG_GZ})
quendrel_gzip(${CMAKE_CURRENT_SOURCE_DIR}/packaging/quendrel.6 ${MANPAGE_GZ})
add_custom_target(package_changelog ALL DEPENDS ${CHANGELOG_GZ} ${MANPAGE_GZ})
install(FILES ${MANPAGE_GZ} DESTINATION share/man/man6)

install(FILES packaging/quendrel.desktop DESTINATION share/applications)
install(FILES packaging/quendrel.metainfo.xml DESTINATION share/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CHANGELOG_GZ} DESTINATION share/doc/quendrel)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quendrel)
set(CPACK_PACKAGE_VERSION ${QUENDREL_VERSION})
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "car-parking game")
# cpack indents the lines after the first by one space itself.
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
