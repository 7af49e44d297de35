# SPDX-FileCopyrightText: 2026 the ddexport developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The hardening a distribution builds its packages with, in the optimised builds (fortified
# string and memory functions need the optimiser): checked buffer functions, stack canaries,
# position-independent executables, and a read-only relocation table bound at start-up.
# The sanitizer and fuzz builds check memory themselves and go without.
if(NOT DDEXPORT_SANITIZE AND NOT DDEXPORT_FUZZ)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES C CXX)
    set(_dd_optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
    add_compile_options($<${_dd_optimised}:-U_FORTIFY_SOURCE> $<${_dd_optimised}:-D_FORTIFY_SOURCE=2>
                        $<${_dd_optimised}:-fstack-protector-strong>)
    add_link_options($<${_dd_optimised}:LINKER:-z,relro,-z,now>)
endif()
