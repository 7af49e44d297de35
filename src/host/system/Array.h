// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::system {

// The host's resizable array of texts, counted from 1. A position out of range raises Failure.
class Array {
public:
    Array() = default;
    explicit Array(std::vector<std::string> values) : values_(std::move(values)) {}

    int64_t size() const { return static_cast<int64_t>(values_.size()); }
    // Grows with empty texts or drops from the end.
    void setSize(int64_t size);
    std::string& operator[](int64_t position);
    const std::string& operator[](int64_t position) const;
    // Position of the first element equal to `value`, 0 when none.
    int64_t indexOf(const std::string& value) const;
    // Takes the element out; the later ones close up.
    void remove(int64_t position);
    void append(std::string value) { values_.push_back(std::move(value)); }
    const std::vector<std::string>& values() const { return values_; }

private:
    size_t index(int64_t position) const;

    std::vector<std::string> values_;
};

} // namespace host::system
