// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host::data {

// Names compare the way users of such tables expect: without regard to case.
bool sameNameIgnoringCase(const std::string& a, const std::string& b);

// Of names offered one at a time, the one that matches a wanted name without regard to case:
// the wanted spelling itself when it is offered, else the first in name order.
class CaseInsensitivePick {
public:
    explicit CaseInsensitivePick(std::string wanted) : wanted_(std::move(wanted)) {}
    // True when `name` is the pick from now on.
    bool offer(const std::string& name);
    const std::optional<std::string>& pick() const { return pick_; }

private:
    std::string wanted_;
    std::optional<std::string> pick_;
    bool exact_ = false;
};

// The entry of `dir` named `name` without regard to case: the exact name when it exists, else
// the first match in name order; nothing when there is none.
std::optional<std::filesystem::path> findIgnoringCase(const std::filesystem::path& dir,
                                                      const std::string& name);

// The file beside `file` with the same stem and another extension (".MB", ".DBT").
std::optional<std::filesystem::path> findSibling(const std::filesystem::path& file,
                                                 const std::string& extension);

} // namespace host::data
