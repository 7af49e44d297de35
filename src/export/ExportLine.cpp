// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportLine.h"

#include "export/CellText.h"
#include "host/system/Text.h"

#include <algorithm>

namespace tool {

std::string exportLine(const std::vector<std::string>& cells) {
    // Made in one buffer of the right size: a line goes out for every record.
    std::size_t size = cells.size() + 1;
    for (const std::string& cell : cells) {
        size += cell.size();
    }
    std::string line;
    line.reserve(size);
    for (const std::string& cell : cells) {
        appendCellText(line, cell);
        line += '\t';
    }
    host::system::rTrimInPlace(line);
    line += '\r';
    std::erase(line, '"');
    return line;
}

} // namespace tool
