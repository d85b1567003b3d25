# The Debian package: `cpack -G DEB` in a build folder (scripts/package does
# the whole road). Dependencies are computed from the binaries by
# dpkg-shlibdeps; what the editor loads at run time without linking it is
# named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zrt770)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "ZRT770 editor developers <zrt770@example.org>" CACHE STRING
  "The package's maintainer field")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "waveform editor and tool for the ZRT770 arbitrary waveform generator")
set(CPACK_PACKAGE_DESCRIPTION
  "The ZRT770 arbitrary waveform generator plays waveforms of up to 131072
samples of 12 bits with a sampling frequency and an amplitude range.
zrt770-editor is the desktop editor for them: draw free hand and with lines,
insert the nine standard shapes, do arithmetic on a selection, zoom with an
overview, save, import and export text, print a plot, and transmit the
waveform to the instrument over an RS-232C line.
zrt770 is the command-line tool on the same code for scripts and batch work:
information, conversion, generation, command scripts, plots, transmission
and an instrument simulator.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZRT_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The computed list holds libqt6gui6, which on Debian brings the X11 platform
# plugin (and the offscreen one `zrt770 plot` uses); the Wayland one comes
# with qt6-wayland, which nothing links.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, hicolor-icon-theme, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CHECKSUM SHA256)
include(CPack)
