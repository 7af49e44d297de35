# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What `cmake --install` puts where, and the Debian package that CPack makes of it.
# GNUInstallDirs and DDEXPORT_PRIVATE_LIBDIR come from the top-level list.

install(TARGETS ddexport winword RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The pointer library is the programs' own, not one for other programs to link.
install(TARGETS cursors LIBRARY DESTINATION ${DDEXPORT_PRIVATE_LIBDIR})

install(FILES data/applications/ddexport.desktop data/applications/winword.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES data/icons/ddexport.svg data/icons/winword.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(page ddexport.1 winword.1)
    configure_file(data/man/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    install(FILES ${CMAKE_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The sample tables, so that the main job runs at once after an install too.
install(DIRECTORY ${CMAKE_BINARY_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/ddexport/samples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ddexport)
set(CPACK_PACKAGE_VENDOR "The ddexport developers")
set(CPACK_PACKAGE_CONTACT "The ddexport developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Turns a database table into a word-processor table for a mail merge")
set(CPACK_PACKAGE_DESCRIPTION
    "ddexport reads Paradox and dBASE tables and sends the chosen fields of every record over a local DDE conversation to winword, its word processor, which saves them as a table in a .docx file. ddexport export does the same from the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The libraries the programs link, as Debian names their packages.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
