// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The parser of a window-title answer.
#include "host/dde/TitleList.h"

#include <cstdlib>

// Whatever the bytes, the parser may return no more than kMaxTitles titles, and no title that is
// empty, longer than kMaxTitleLength or split by a newline; anything else aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto titles =
        host::dde::parseTitleList(std::string_view(reinterpret_cast<const char*>(data), size));
    if (titles.size() > host::dde::kMaxTitles) {
        std::abort();
    }
    for (const auto& title : titles) {
        if (title.empty() || title.size() > host::dde::kMaxTitleLength ||
            title.find('\n') != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
