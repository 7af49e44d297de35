// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/TCursor.h"

#include <functional>
#include <vector>

namespace tool {

// What the lists show for a field whose name is blank: a blank item would count as no item at
// all (an empty list shows one), and the chooser would lose it.
inline constexpr const char* unnamedFieldListing = "(no name)";

// The fields of an open table whose types can be exported, in table order, each with the name
// the lists show for it: its own, or unnamedFieldListing. `perField` runs once for every field
// of the table, before it is looked at.
std::vector<host::data::ListedField> exportableFields(const host::data::TCursor& table,
                                                      const std::function<void()>& perField = {});

} // namespace tool
