// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the items of a list lie: as the view shows them when the form has one, else in rows of
// a fixed height from the top of the list, squeezed so that every item fits.

#include "host/ui/Object.h"
#include "host/ui/Types.h"

#include <cstdint>
#include <optional>

namespace host::ui {

// The item (from 1) at a point of the page area; 0 where there is none.
int32_t listItemAt(const List& list, Point formPoint);
// The centre of an item in the page area, brought into sight; nullopt for a position outside
// the list.
std::optional<Point> listItemCentre(List& list, int32_t position);

} // namespace host::ui
