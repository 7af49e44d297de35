// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace host::data {
class TCursor;
}
namespace host::ui {
class Object;
}

namespace tool {

// Whether a table name can be exported from: not blank, a table of that name exists and holds
// records. When not, one stop box "Invalid Table" tells the user why (the first test failed).
// The status bar and the mouse pointer show the check while it runs.
bool lIsTableValid(const host::ui::Object& context, const std::string& aTable);
// The same check; where it had to open the table to learn that it holds records, the table
// stays open in `opened`, so that the lists are read from it without a second open.
bool lIsTableValid(const host::ui::Object& context, const std::string& aTable,
                   host::data::TCursor& opened);

} // namespace tool
