// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// winword's WordBasic parser.
#include "winword/WordBasic.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed =
        winword::parseCommand(std::string_view(reinterpret_cast<const char*>(data), size));
    // A malformed command yields no statement at all.
    if (!parsed.ok() && !parsed.statements.empty()) {
        std::abort();
    }
    for (const auto& statement : parsed.statements) {
        if (const auto* insert = std::get_if<winword::Insert>(&statement);
            insert != nullptr && insert->text.size() > size) {
            std::abort();
        }
    }
    return 0;
}
