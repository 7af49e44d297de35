# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake -DSOURCES=<src> -P NoIncludeClimbsOut.cmake: a quoted include that starts with "../"
# would reach a folder past the include roots that keep the layers; none may.
file(GLOB_RECURSE files ${SOURCES}/*.h ${SOURCES}/*.cpp)
set(found 0)
foreach(file IN LISTS files)
    file(STRINGS ${file} climbs REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
    if(climbs)
        message(STATUS "${file}: ${climbs}")
        set(found 1)
    endif()
endforeach()
if(found)
    message(FATAL_ERROR "an include climbs out of its folder")
endif()
