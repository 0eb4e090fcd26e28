# `cpack -G DEB`: a Debian package of what the install puts under /usr, its library dependencies
# worked out from the binaries by dpkg-shlibdeps.
set(PRICEMAPS_PACKAGE_MAINTAINER "pricemaps developers <pricemaps@users.noreply.github.com>"
  CACHE STRING "The maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pricemaps)
set(CPACK_PACKAGE_VENDOR "the pricemaps developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "model a stock price as a random dynamical system")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${PRICEMAPS_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows are laid out for the metrics of Liberation Sans and Serif; with another font their
# captions wrap and overflow their boxes. The figures' text is DejaVu Sans (plots/framed_figure.cpp),
# which their PDFs embed; without it the text falls back to whatever font is there. The libraries
# found by dpkg-shlibdeps are added to this.
if(PRICEMAPS_WINDOWS)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core")
endif()
# The Python module is built for one minor version of Python and hands out NumPy arrays.
if(PRICEMAPS_PYTHON_DEPENDS)
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ")
  endif()
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS "${PRICEMAPS_PYTHON_DEPENDS}")
  # Its byte-compiled files are made on install and removed on removal, as Debian's Python does.
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/prerm)
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The synopsis is the summary above; CPack indents these lines and marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "pricemaps cuts a lognormal target law for a stock price into 200 cells, builds
an n-band Markov chain in detailed balance with it, splits the chain into an up
chain and a down chain drawn as piecewise-linear maps of the unit interval, and
iterates the random map to draw price paths and an empirical density.

The package holds the desktop program pricemaps and the command-line tool
pricemaps-batch, which runs the model without windows and checks the built
chain and maps.")
if(PRICEMAPS_PYTHON_DEPENDS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "

The Python 3 module pricemaps gives the same model in Python: its chains and
maps as NumPy arrays, its paths, counts, checks and run data files.")
endif()

include(CPack)
