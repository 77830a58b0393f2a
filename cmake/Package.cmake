# The Debian package: `cpack -G DEB` in a built build folder writes lightfoot_<version>_amd64.deb
# with both programs, the content, the desktop entry, the icon, the AppStream entry and the man
# pages, its Depends worked out by dpkg-shlibdeps. scripts/package builds it and checks it.
# Included last, once every install rule is known.

set(LF_MAINTAINER "Lightfoot developers <developers@lightfoot.invalid>")
string(TIMESTAMP LF_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP LF_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)

# The AppStream entry and the documents a Debian package carries.
set(LF_INSTALL_FILES ${PROJECT_SOURCE_DIR}/src/app/install)
configure_file(${LF_INSTALL_FILES}/org.lightfoot.game.metainfo.xml
               ${PROJECT_BINARY_DIR}/install/org.lightfoot.game.metainfo.xml @ONLY)
configure_file(${LF_INSTALL_FILES}/debian/changelog.in ${PROJECT_BINARY_DIR}/install/changelog
               @ONLY)
# -n: no name or time stamp inside the compressed file.
execute_process(COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/install/changelog)
install(FILES ${PROJECT_BINARY_DIR}/install/org.lightfoot.game.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${LF_INSTALL_FILES}/debian/copyright ${PROJECT_BINARY_DIR}/install/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Man pages from the programs' --help (Debian's help2man); without it the build says so and the
# package is refused by scripts/package.
find_program(LF_HELP2MAN help2man)
function(lf_man_page target section summary)
  set(page ${PROJECT_BINARY_DIR}/man/${target}.${section}.gz)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${LF_HELP2MAN} -DPROGRAM=$<TARGET_FILE:${target}>
            -DSECTION=${section} -DNAME=${summary} -DVERSION=${PROJECT_VERSION}
            -DSOURCE_DATA=${LF_DATA_DIR} -DOUTPUT=${page}
            -P ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
    DEPENDS ${target} ${PROJECT_SOURCE_DIR}/cmake/MakeManPage.cmake
    COMMENT "Man page of ${target}"
    VERBATIM)
  add_custom_target(lf_man_${target} ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
if(LF_HELP2MAN)
  lf_man_page(lightfoot 6 "swipe past lasers, cameras and flames at the right moment")
  lf_man_page(lightfoot-tool 1 "check, import and solve the levels of Lightfoot's content")
else()
  message(STATUS "lightfoot: no help2man, so no man pages (scripts/install-deps installs it)")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lightfoot)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${LF_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "swipe past lasers, cameras and flames at the right moment")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A casual 3D action game: a secret agent dodges laser grids, moving lasers,\n\
cameras, flame throwers, glass and walls when the player swipes at the right\n\
moment. Played with the mouse, a touch screen, the keyboard or a game pad.\n\
Also holds lightfoot-tool, which checks, imports and solves the levels of the\n\
game's content.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The fonts it draws with are the system's (src/engine/ui/Fonts.h).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-open-sans, fonts-manrope, fonts-materialdesignicons-webfont, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Debian keeps games (and so the tool) in /usr/games; the content is found the same
# way from there, ../share/lightfoot/data.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianGamesDir.cmake)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
