# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
find_package(GTest REQUIRED)

# dd_add_test(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [RESOURCE_LOCK NAME])
# A GoogleTest executable run on Qt's offscreen platform with a pinned locale. ctest runs each
# of its suites as one process: starting a test process and its Qt costs more than most cases
# do, and a suite's cases share their fixture's kind of set-up anyway. One case alone:
# `build/bin/NAME --gtest_filter=Suite.Case`.
function(dd_add_test name)
    cmake_parse_arguments(ARG "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE dd_test_main ${ARG_LIBS})
    # The suites are listed when ctest starts, from the program as it is then built.
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(binary \"$<TARGET_FILE:${name}>\")
set(suites_file \"${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake\")
set(resource_lock \"${ARG_RESOURCE_LOCK}\")
set(env_command \"${CMAKE_COMMAND}\")
include(\"${PROJECT_SOURCE_DIR}/cmake/TestSuites.cmake\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
