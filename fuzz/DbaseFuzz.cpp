// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A dBASE table (.DBF) with its memo file (.DBT).
#include "TableInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scanTableFiles(fuzz::unpackTableFiles(data, size), fuzz::TableFormat::Dbase);
    return 0;
}
