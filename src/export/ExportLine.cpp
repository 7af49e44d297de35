// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportLine.h"

#include "export/CellText.h"
#include "host/system/Text.h"

#include <algorithm>

namespace tool {

std::string exportLine(const std::vector<std::string>& cells) {
    std::string line;
    for (const std::string& cell : cells) {
        line += cellText(cell);
        line += '\t';
    }
    line = host::system::rTrim(line);
    line += '\r';
    std::erase(line, '"');
    return line;
}

} // namespace tool
