# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
if(DDEXPORT_SANITIZE)
    set(_dd_san -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${_dd_san})
    add_link_options(${_dd_san})
    # With the address sanitizer GCC reports std::regex's own automaton as maybe uninitialized
    # (GCC bug 105616): shown in this build but not an error; the other builds keep it one.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-error=maybe-uninitialized>)
    endif()
endif()

# The fuzz build: every library gets libFuzzer's coverage hooks; the targets link libFuzzer.
if(DDEXPORT_FUZZ)
    set(_dd_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                 -fno-omit-frame-pointer)
    add_compile_options(${_dd_fuzz})
    add_link_options(-fsanitize=address,undefined)
endif()
