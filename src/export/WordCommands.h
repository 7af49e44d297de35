// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The WordBasic statements that the export sends to the word processor.

#include <cstdint>
#include <string>

namespace tool::word {

// The most columns the table command makes.
inline constexpr int maxTableColumns = 63;

std::string fileNewDefault();
std::string insert(const std::string& text);
std::string startOfDocumentSelecting();
std::string tableInsertTable(int columns, int32_t rows);
// For scripts: saves the conversation's document under `path` (which must not hold a double
// quote), or under its own name in the word processor's save folder.
std::string fileSaveAs(const std::string& path);
std::string fileSave();
// Ends an export that was cut short: the word processor keeps the document as an incomplete
// one, apart from whole documents (answering with where), or drops it when it holds only its
// header (answering with nothing).
std::string fileCloseIncomplete();
// The document's title in its properties (which must not hold a double quote).
std::string fileSummaryInfo(const std::string& title);

} // namespace tool::word
