#pragma once

// The WordBasic statements that the export sends to the word processor.

#include <cstdint>
#include <string>

namespace tool::word {

std::string fileNewDefault();
std::string insert(const std::string& text);
std::string startOfDocumentSelecting();
std::string tableInsertTable(int columns, int32_t rows);
// For scripts: saves the active document under `path` (which must not hold a double quote).
std::string fileSaveAs(const std::string& path);

} // namespace tool::word
