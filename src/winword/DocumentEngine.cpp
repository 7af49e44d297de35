// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "winword/DocumentEngine.h"

#include <algorithm>
#include <cctype>

namespace winword {

// Picks a save's format by comparing only the name's last four bytes with ".odt", so "a.odt.bak"
// gives Docx.
FileFormat formatOfName(std::string_view fileName) {
    constexpr std::string_view odt = ".odt";
    // Without this, the unsigned subtraction below would wrap for a name like "a.c".
    if (fileName.size() < odt.size()) {
        return FileFormat::Docx;
    }
    const auto extension = fileName.substr(fileName.size() - odt.size());
    // tolower is undefined for negative values, which plain char can give for non-ASCII bytes.
    const bool isOdt =
        std::equal(extension.begin(), extension.end(), odt.begin(),
                   [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    return isOdt ? FileFormat::Odt : FileFormat::Docx;
}

} // namespace winword
