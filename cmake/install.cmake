# What `cmake --install` puts under the prefix: the two programs, their manual pages, and for the
# desktop program its menu entry, icon and AppStream description; the copyright and changelog
# go to the documentation folder, where a Debian package keeps them.
include(GNUInstallDirs)

set(PRICEMAPS_APP_ID org.pricemaps.pricemaps)

# Manual pages are installed compressed, as Debian keeps them; -n leaves the time stamp out so
# that the same source always gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(PRICEMAPS_COMPRESSED_DOCS)
foreach(source man/pricemaps.1 man/pricemaps-batch.1 packaging/changelog)
  get_filename_component(name ${source} NAME)
  set(compressed ${PROJECT_BINARY_DIR}/compressed/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/compressed
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/${source} > ${compressed}
    DEPENDS ${PROJECT_SOURCE_DIR}/${source}
    VERBATIM)
  list(APPEND PRICEMAPS_COMPRESSED_DOCS ${compressed})
endforeach()
add_custom_target(pricemaps_compressed_docs ALL DEPENDS ${PRICEMAPS_COMPRESSED_DOCS})

install(TARGETS pricemaps-batch RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/compressed/pricemaps-batch.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/compressed/changelog.gz packaging/copyright
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(PRICEMAPS_WINDOWS)
  install(TARGETS pricemaps RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_BINARY_DIR}/compressed/pricemaps.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES desktop/${PRICEMAPS_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES desktop/${PRICEMAPS_APP_ID}.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES desktop/${PRICEMAPS_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
