// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A Paradox table (.DB) with its memo and blob file (.MB).
#include "TableInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::scanTableFiles(fuzz::unpackTableFiles(data, size), fuzz::TableFormat::Paradox);
    return 0;
}
