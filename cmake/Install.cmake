# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package that CPack makes of it.
# GNUInstallDirs and DDEXPORT_PRIVATE_LIBDIR come from the top-level list.

install(TARGETS ddexport winword RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pointer library is the programs' own, not one for other programs to link: it sits in a
# folder of its own, which the dynamic linker's cache never needs to know.
install(TARGETS cursors LIBRARY DESTINATION ${DDEXPORT_PRIVATE_LIBDIR})
if(TARGET winword_writer)
    # winword's Writer engine, which it loads from there when Writer is chosen.
    install(TARGETS winword_writer LIBRARY DESTINATION ${DDEXPORT_PRIVATE_LIBDIR})
endif()

install(FILES data/applications/ddexport.desktop data/applications/winword.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# The software-centre entry; its newest release is the program's version.
set(_dd_metainfo ${CMAKE_BINARY_DIR}/metainfo/${DDEXPORT_APP_ID}.metainfo.xml)
configure_file(data/metainfo/ddexport.metainfo.xml.in ${_dd_metainfo} @ONLY)
file(STRINGS data/metainfo/ddexport.metainfo.xml.in _dd_newest_release REGEX "<release "
     LIMIT_COUNT 1)
if(NOT _dd_newest_release MATCHES "version=\"${PROJECT_VERSION}\"")
    message(FATAL_ERROR "the newest release of data/metainfo/ddexport.metainfo.xml.in is not "
                        "${PROJECT_VERSION}: ${_dd_newest_release}")
endif()
install(FILES ${_dd_metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES data/icons/ddexport.svg data/icons/winword.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages carry the real installed paths, and are installed compressed (without a time
# stamp, so that the same build makes the same package), as is the package's change log.
set(_dd_compressed)
foreach(page ddexport.1 winword.1)
    configure_file(data/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    list(APPEND _dd_compressed ${CMAKE_BINARY_DIR}/man/${page})
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
configure_file(data/debian/changelog ${CMAKE_BINARY_DIR}/debian/changelog.Debian COPYONLY)
list(APPEND _dd_compressed ${CMAKE_BINARY_DIR}/debian/changelog.Debian)
set(_dd_compressed_outputs)
foreach(file IN LISTS _dd_compressed)
    add_custom_command(OUTPUT ${file}.gz COMMAND gzip -9nkf ${file} DEPENDS ${file} VERBATIM)
    list(APPEND _dd_compressed_outputs ${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${_dd_compressed_outputs})

install(FILES README.md data/debian/copyright ${CMAKE_BINARY_DIR}/debian/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample tables, so that the main job runs at once after an install too.
install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ddexport/samples)

# The package's version is the program's and the revision of the change log's top entry, so
# that the two cannot drift apart.
file(STRINGS data/debian/changelog _dd_changelog_top LIMIT_COUNT 1)
if(NOT _dd_changelog_top MATCHES "^ddexport \\(${PROJECT_VERSION}-([0-9]+)\\) ")
    message(FATAL_ERROR "data/debian/changelog starts with '${_dd_changelog_top}', "
                        "not with an entry of version ${PROJECT_VERSION}-REVISION")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_1})

set(CPACK_GENERATOR DEB)
# The values reach CPack as written (the description holds quotes).
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ddexport)
set(CPACK_PACKAGE_VENDOR "The ddexport developers")
set(CPACK_PACKAGE_CONTACT "The ddexport developers <${DDEXPORT_CONTACT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Turns a database table into a word-processor table for a mail merge")
# Debian's control file: lines within 80 columns, an empty line is a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION
    "ddexport reads Paradox and dBASE tables, and tables of SQLite files and
PostgreSQL databases, and sends the chosen fields of every record over a local
DDE conversation to winword, its word processor, which saves them as a table
in a .docx file: the field names in the first row, then a row for each
record, ready to serve as the data source of a mail merge.

The export form runs in a window; \"ddexport export\" does the same from the
command line, for scripts, and checks the saved document.")
# The package installs under the prefix the build was configured with (scripts/package.sh
# asks for /usr), so that the paths in the manual pages are the package's.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# Stripped programs; their debug symbols go into ddexport-dbgsym.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The libraries the programs link, as Debian names their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
