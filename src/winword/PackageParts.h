// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/Document.h"

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace winword {

// The parts of a .docx package beside the document part, each as the bytes of its file.
// Element order follows the ECMA-376 schemas, which Word holds a file to.
struct PackagePart {
    const char* name;
    std::string content;
};

// The table style that every table carries: grid borders, the first row bold on grey.
inline constexpr std::string_view kTableStyleId = "MergeList";
inline constexpr std::string_view kTableStyleName = "Merge List";
// The font that every reader has or maps to a metric twin (Liberation Sans).
inline constexpr std::string_view kDefaultFont = "Arial";

// Everything but word/document.xml: content types, relationships, styles, settings, font
// table, core properties (title, author, times) and application properties. `saved` is the
// time of the save, the document's last change as far as its properties tell.
std::vector<PackagePart> packageParts(const DocumentInfo& info,
                                      std::chrono::system_clock::time_point saved);

// A time as W3CDTF in UTC ("2026-01-31T09:05:00Z").
std::string w3cdtf(std::chrono::system_clock::time_point time);

} // namespace winword
