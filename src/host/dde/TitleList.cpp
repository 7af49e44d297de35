// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/dde/TitleList.h"

#include "host/system/Utf8.h"

namespace host::dde {
namespace {

// The longest prefix of `title` of at most `limit` bytes that does not split a UTF-8 sequence.
std::string_view cutAtCharacter(std::string_view title, std::size_t limit) {
    if (title.size() <= limit) {
        return title;
    }
    std::size_t end = limit;
    // Back up to the lead byte of the cut sequence.
    while (end > 0 && host::system::isUtf8Continuation(static_cast<unsigned char>(title[end]))) {
        --end;
    }
    return title.substr(0, end);
}

} // namespace

std::vector<std::string> parseTitleList(std::string_view answer) {
    std::vector<std::string> titles;
    while (!answer.empty() && titles.size() < kMaxTitles) {
        const std::size_t end = answer.find('\n');
        const std::string_view title = cutAtCharacter(answer.substr(0, end), kMaxTitleLength);
        if (!title.empty()) {
            titles.emplace_back(title);
        }
        if (end == std::string_view::npos) {
            break;
        }
        answer.remove_prefix(end + 1);
    }
    return titles;
}

} // namespace host::dde
