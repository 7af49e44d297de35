// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The objects of the export form: place, size and look of everything on its three pages.

#include "host/ui/Layout.h"

#include <vector>

namespace tool {

// Page numbers, in the order the layout adds the pages.
constexpr int MainPage = 1;
constexpr int HelpPage = 2;
constexpr int ProgressPage = 3;

// Every page is this size; the window opens large enough to show one whole page.
constexpr int32_t PageWidth = 8340;
constexpr int32_t PageHeight = 3450;

// Every object of the three pages, containers before their contents.
std::vector<host::ui::LayoutRow> formLayout();

} // namespace tool
