// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace host::system {

// A host operation that could not be carried out (a program that does not start, an unknown
// format code, an array position out of range). Callers trap it where the operation may fail.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace host::system
