// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "FloorExport.h"

#include "export/ExportLine.h"
#include "host/data/TCursor.h"
#include "winword/Document.h"
#include "winword/DocxWriter.h"

#include <cstdio>
#include <vector>

namespace bench {

// Field names go in as the first line and so head the table, with one line per record after them.
// Each step that fails prints its reason to stderr and returns 1, so nothing is written to out
// unless the table was made.
int writeFloorDocument(const std::string& dir, const std::string& out) {
    host::data::TCursor cursor{host::data::Session(host::data::Aliases(dir))};
    if (!cursor.open("BIG")) {
        std::fprintf(stderr, "floor: %s\n", cursor.openError().c_str());
        return 1;
    }
    const std::vector<std::string> names = cursor.enumFieldNames();
    winword::Document document(1);
    document.insert(tool::exportLine(names));
    std::vector<std::string> cells(names.size());
    for (bool more = cursor.first(); more; more = cursor.next()) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cursor fields count from 1 and cells from 0, so cells[0] takes field 1. Every cell
            // is overwritten for each record, which lets one vector serve them all.
            cells[i] = cursor.value(static_cast<int>(i) + 1);
        }
        document.insert(tool::exportLine(cells));
    }
    // The conversion works on the selection, so this must come first.
    document.startOfDocument(true);
    if (document.convertSelectionToTable(static_cast<int>(names.size())) !=
        winword::TableOutcome::Made) {
        std::fprintf(stderr, "floor: the table was not made\n");
        return 1;
    }
    std::string error;
    if (!winword::writeDocx(document.content(), out, &error)) {
        std::fprintf(stderr, "floor: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace bench
