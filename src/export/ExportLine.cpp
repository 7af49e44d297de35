// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportLine.h"

#include "host/system/Text.h"

#include <algorithm>

namespace tool {

std::string exportLine(const std::vector<std::string>& cells) {
    // Made in one buffer of the right size.
    std::size_t size = cells.size() + 1;
    for (const std::string& cell : cells) {
        size += cell.size();
    }
    std::string line;
    line.reserve(size);
    makeExportLine(line, cells.size(),
                   [&cells](std::size_t i, std::string& out) { out += cells[i]; });
    return line;
}

void endExportLine(std::string& line) {
    host::system::rTrimInPlace(line);
    line += '\r';
    // Nearly every line holds no quote: a search of its bytes finds that fastest.
    if (const std::size_t quote = line.find('"'); quote != std::string::npos) {
        line.erase(std::remove(line.begin() + static_cast<std::ptrdiff_t>(quote), line.end(), '"'),
                   line.end());
    }
}

} // namespace tool
