# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every library under src/ is reached as "<folder>/Name.h" through that library alone: its
# include root in the build tree holds one link, <folder>, to src/<folder>. A file that includes
# a header of a library its own does not link finds no such file, so a wrong-way include across
# the layers fails to build.

# dd_library_headers(TARGET FOLDER): TARGET's headers are those of src/FOLDER.
function(dd_library_headers target folder)
    set(root ${CMAKE_BINARY_DIR}/include/${target})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
    target_include_directories(${target} PUBLIC ${root})
endfunction()
