# The Debian package: `cpack -G DEB` in a build folder makes bremlo_<version>_<arch>.deb from the
# install rules: both programs, the share folder, the menu entry with its icon, the AppStream
# metainfo and the man page. The libraries it needs are found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bremlo)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Laboratoriet")
set(CPACK_PACKAGE_CONTACT "post@example.org")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "cycles of adsorption experiments, from the analyser's log to workbooks")
set(CPACK_PACKAGE_DESCRIPTION
    "Bremlo imports the comma-separated log of a gas analyser into an encrypted working database,\n"
    "shows a chosen column as an overview chart, finds the cycles of adsorption and desorption in\n"
    "it and exports them into spreadsheet workbooks made from templates that hold the charts.\n"
    "The user interface is Norwegian. bremlo-batch runs the same commands without a window.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Laboratoriet <post@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The platform plugins (offscreen, xcb) come with libqt6gui6, which the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
