// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/WordCommands.h"

namespace tool::word {

// Builds WordBasic statements as text. Each function returns one complete bracketed command with
// its arguments written in as given, and sends nothing itself.
std::string fileNewDefault() {
    return "[FileNewDefault]";
}

// The full length is reserved first, so the three appends never have to grow the string.
std::string insert(const std::string& text) {
    constexpr std::string_view start = "[Insert \"";
    constexpr std::string_view end = "\"]";
    std::string command;
    command.reserve(start.size() + text.size() + end.size());
    command.append(start).append(text).append(end);
    return command;
}

std::string startOfDocumentSelecting() {
    return "[StartOfDocument 1]";
}

// The column count is written as given, so a caller has to keep it within maxTableColumns. For 3
// columns and 10 rows the middle reads ".NumColumns = 3, .NumRows = 10".
std::string tableInsertTable(int columns, int32_t rows) {
    return "[TableInsertTable .ConvertFrom = 1, .NumColumns = " + std::to_string(columns) +
           ", .NumRows = " + std::to_string(rows) + ", .InitialColWidth = \"Auto\"]";
}

std::string fileSave() {
    return "[FileSave]";
}

std::string fileCloseIncomplete() {
    return "[FileCloseIncomplete]";
}

std::string fileSummaryInfo(const std::string& title) {
    return "[FileSummaryInfo .Title = \"" + title + "\"]";
}

std::string fileSaveAs(const std::string& path) {
    return "[FileSaveAs .Name = \"" + path + "\"]";
}

} // namespace tool::word
