// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/Array.h"

#include "host/system/Failure.h"

#include <algorithm>

namespace host::system {

// Keeps texts in a vector counted from 0 while callers count from 1. Both subscript operators and
// remove() pass through index(), which throws Failure before the vector is touched; in an empty
// array every position fails.
size_t Array::index(int64_t position) const {
    if (position < 1 || position > size()) {
        throw Failure("array position " + std::to_string(position) + " out of range 1.." +
                      std::to_string(size()));
    }
    return static_cast<size_t>(position - 1);
}

void Array::setSize(int64_t size) {
    // Tested before the cast, which would turn a negative size into a huge one.
    if (size < 0) {
        throw Failure("array size " + std::to_string(size) + " below 0");
    }
    values_.resize(static_cast<size_t>(size));
}

std::string& Array::operator[](int64_t position) {
    return values_[index(position)];
}

const std::string& Array::operator[](int64_t position) const {
    return values_[index(position)];
}

int64_t Array::indexOf(const std::string& value) const {
    const auto it = std::find(values_.begin(), values_.end(), value);
    // Adding 1 leaves 0 free to mean "not found"; a match on the first element gives 1.
    return it == values_.end() ? 0 : static_cast<int64_t>(it - values_.begin()) + 1;
}

void Array::remove(int64_t position) {
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(index(position)));
}

} // namespace host::system
