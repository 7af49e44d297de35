// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/Document.h"

#include <string>

namespace winword {

// The start of a document as plain lines for the window: a paragraph per line, a table row
// as its cells joined by " | ". Stops after `maxLines` lines and says how much is left.
std::string previewText(const DocumentContent& content, std::size_t maxLines);

} // namespace winword
