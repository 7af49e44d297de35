# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Read by ctest as it starts, once for each test program (see dd_add_test): adds one test for
# each of the program's suites, named after the suite, that runs the suite's cases in one
# process. The suites are listed again only when the program is newer than the last listing.
# Set by the caller: binary, suites_file, resource_lock, env_command.

get_filename_component(program "${binary}" NAME)
if(NOT EXISTS "${binary}")
    add_test("${program}.NotBuilt" "${env_command}" -E echo "${binary} is not built")
    set_tests_properties("${program}.NotBuilt" PROPERTIES WILL_FAIL TRUE)
    return()
endif()

if(NOT EXISTS "${suites_file}" OR "${binary}" IS_NEWER_THAN "${suites_file}")
    execute_process(
        COMMAND "${env_command}" -E env QT_QPA_PLATFORM=offscreen "${binary}" --gtest_list_tests
        OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors RESULT_VARIABLE listed
        TIMEOUT 60)
    if(NOT listed EQUAL 0)
        # A program that cannot list its cases shows why as a failing test, not as no tests.
        add_test("${program}.CannotList" "${binary}" --gtest_list_tests)
        return()
    endif()
    # A suite's line starts in the first column: "Suite." or "Prefix/Suite.  # TypeParam = …".
    string(REGEX MATCHALL "(^|\n)[^ \n][^ \n]*\\." suite_lines "${listing}")
    set(text "")
    foreach(line IN LISTS suite_lines)
        string(STRIP "${line}" line)
        string(REGEX REPLACE "\\.$" "" suite "${line}")
        string(APPEND text
            "add_test([==[${suite}]==] [==[${binary}]==] [==[--gtest_filter=${suite}.*]==])\n"
            "set_tests_properties([==[${suite}]==] PROPERTIES\n"
            "    ENVIRONMENT QT_QPA_PLATFORM=offscreen TIMEOUT 600")
        if(resource_lock)
            string(APPEND text " RESOURCE_LOCK [==[${resource_lock}]==]")
        endif()
        string(APPEND text ")\n")
    endforeach()
    file(WRITE "${suites_file}" "${text}")
endif()
include("${suites_file}")
