# Install rules for a desktop: the program in bin/, the assets in share/second-look/, the menu
# entry, the icons, the AppStream metainfo, the man page and the package's documents.
# Included by the top-level CMakeLists.txt; cmake/package.cmake makes a Debian package of it.
include(GNUInstallDirs)

set(SL_APP_ID org.secondlook.game)
set(SL_RELEASE_DATE 2026-12-23 CACHE STRING "Date of this version's release, for the metainfo")
set(SL_HOMEPAGE https://secondlook.org CACHE STRING "The game's web site (metainfo: home page and screenshots)")

# The metainfo's licence: the game's own terms and every licence of the shipped art, from the
# licence texts in assets/licenses.
file(GLOB sl_licence_texts RELATIVE ${PROJECT_SOURCE_DIR}/assets/licenses ${PROJECT_SOURCE_DIR}/assets/licenses/*.txt)
list(TRANSFORM sl_licence_texts REPLACE "\\.txt$" "")
list(SORT sl_licence_texts)
list(PREPEND sl_licence_texts LicenseRef-SecondLook)
list(JOIN sl_licence_texts " AND " SL_PROJECT_LICENSE)

# The build tree runs like an installed game: its program finds the assets beside it.
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/assets ${PROJECT_BINARY_DIR}/assets SYMBOLIC)

set(sl_pkg ${PROJECT_BINARY_DIR}/packaging)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${SL_APP_ID}.metainfo.xml.in ${sl_pkg}/${SL_APP_ID}.metainfo.xml @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/second-look.6 ${sl_pkg}/second-look.6 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${sl_pkg}/changelog @ONLY)
# Debian wants the man page and the changelog compressed, without a time stamp.
foreach(f second-look.6 changelog)
  add_custom_command(OUTPUT ${sl_pkg}/${f}.gz
    COMMAND gzip -9 -n -c ${sl_pkg}/${f} > ${sl_pkg}/${f}.gz
    DEPENDS ${sl_pkg}/${f} VERBATIM)
endforeach()
add_custom_target(sl_packaging_docs ALL DEPENDS ${sl_pkg}/second-look.6.gz ${sl_pkg}/changelog.gz)

install(TARGETS second-look RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/second-look)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${SL_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${sl_pkg}/${SL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/packaging/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${sl_pkg}/second-look.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${sl_pkg}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/second-look)
