# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The warnings the tree is kept free of. They become errors with
# -DCMAKE_COMPILE_WARNING_AS_ERROR=ON, as the project's scripts and CI configure; a plain
# configure leaves them warnings, so that a newer or older compiler never stops a build.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wimplicit-fallthrough
                    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>
                    $<$<COMPILE_LANGUAGE:CXX>:-Woverloaded-virtual>)
# GCC 12 at -O3 reports false -Wrestrict overlaps inside std::string (GCC bug 105329): the
# tree's known sites are written around it; a new one is shown but does not stop the build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-error=restrict>)
endif()
