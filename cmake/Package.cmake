# CPack: the Debian package of the installed layout (cpack -G DEB in the build folder). Library
# dependencies come from dpkg-shlibdeps; the fonts behind the system-font labels are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VENDOR Corvanta)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "match-three gem puzzle game")
set(CPACK_PACKAGE_DESCRIPTION
    "Lumora clears coloured gems from an 8 x 8 board by swapping, sliding or tapping them, in a timed Race mode or an untimed Zen mode, with bombs, super gems, a shop of power-ups and achievements.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
set(LUMORA_PACKAGE_MAINTAINER "Corvanta <lumora@corvanta.com>" CACHE STRING
    "Maintainer named in the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${LUMORA_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMORA_WEB_PAGE_URL})
include(CPack)
