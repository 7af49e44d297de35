// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Reads a saved .docx back, streaming its document part, and checks that its first table has
// `rows` rows (the header and one per record) of `cells` cells each. Empty when it does;
// otherwise what differs, naming the first row that does.
std::string checkSavedTable(const std::string& path, std::int64_t rows, int cells);

} // namespace app
