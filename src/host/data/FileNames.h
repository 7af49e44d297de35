// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host::data {

// Names compare the way users of such tables expect: without regard to case.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

// The entry of `dir` named `name` without regard to case: the exact name when it exists, else
// the first match in name order; nothing when there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& dir,
                                                      const std::string& name);

// The file beside `file` with the same stem and another extension (".MB", ".DBT").
std::optional<std::filesystem::path> findSibling(const std::filesystem::path& file,
                                                 const std::string& extension);

} // namespace host::data
