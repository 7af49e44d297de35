// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form's own words: the status-bar banner, the hover hints that the main page
// registers, and the help page's title and text.

#include "host/ui/Types.h"

#include <string>
#include <utility>
#include <vector>

namespace tool {

// Shown in the status bar whenever the mouse leaves an object.
extern const char* const Banner;

// Object name and hint, for the hints that the main page registers (the help page's Done
// button among them: the one table serves every page).
const std::vector<std::pair<std::string, std::string>>& mainPageHints();

// txtHelpTitle: the tool's name and its maker.
host::ui::RichText helpTitle();
// txtHelp: the instructions, one paragraph a line, blank lines included.
host::ui::RichText helpText();

} // namespace tool
