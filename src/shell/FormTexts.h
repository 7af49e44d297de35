// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The export form's own words: the status-bar banner, the hover hints that the main page
// registers, and the help page's title and text.

#include "host/ui/Types.h"

namespace tool {

// Shown in the status bar whenever the mouse leaves an object.
extern const char* const Banner;

// The hints that the main page registers, of the export-table field and the Export, Done, Help
// and Return buttons (the help page's Done button among them: the one table serves every page).
struct MainPageHints {
    const char* exportTable;
    const char* exportButton;
    const char* doneButton;
    const char* helpButton;
    const char* returnButton;
};
extern const MainPageHints mainPageHints;

// txtHelpTitle: the tool's name and its maker.
host::ui::RichText helpTitle();
// txtHelp: the instructions, one paragraph a line, blank lines included.
host::ui::RichText helpText();

} // namespace tool
