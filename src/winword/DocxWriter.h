// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "winword/Document.h"

#include <string>

namespace winword {

// Writes `content` as a .docx package at `path` (which is replaced if it exists: callers
// write to a temporary name and rename). The document part is streamed through a temporary
// file beside `path`, so memory stays flat however long the document is.
bool writeDocx(const DocumentContent& content, const std::string& path, std::string* error);

} // namespace winword
