# The Debian package (scripts/package.sh): cpack -G DEB gives gravden_<version>_<arch>.deb.
set(CPACK_PACKAGE_NAME gravden)
set(CPACK_PACKAGE_VENDOR "Grave Shade's Den developers")
set(CPACK_PACKAGE_CONTACT "Grave Shade's Den developers <gravden@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "add-on adventure (IGM) for the Mazoria door game")
set(CPACK_PACKAGE_DESCRIPTION "Grave Shade's Den is an in-game module for Mazoria, a multi-node
door game for bulletin-board systems. Mazoria starts the module on a node
with the caller's line; the caller explores the den of the villain Grave
Shade, and the module writes the caller's record, the time left, news lines
and guest book entries back to Mazoria's files. gravden-setup adds the
module to Mazoria's list of installed modules; gravden-spy is the sysop's
window on a running node, to watch the caller, type for them and chat.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY gravden)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# misc, not games: the programs live in /usr/bin, where root (who runs the installer) finds them.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
