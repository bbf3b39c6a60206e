# The Debian package: cmake --build --preset package (or --target package of a release build).
# Its dependencies are computed from the program's libraries by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME second-look)
set(CPACK_PACKAGE_VENDOR "The Second Look developers")
set(CPACK_PACKAGE_CONTACT "The Second Look developers <maintainers@users.noreply.c-seed-8491fef6.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "photo spot-the-difference game")
set(CPACK_PACKAGE_DESCRIPTION
  "Two photographs of the same scene stand one above the other, and they differ\n"
  "in five places: find them all to win the level. A click elsewhere costs one\n"
  "of three lives. 50 levels of freely licensed photographs, hints, a\n"
  "magnifier, and six languages (English, Spanish, Portuguese, German, Russian,\n"
  "Chinese).")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SL_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
