// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/CommandLine.h"
#include "host/data/Session.h"

namespace app {

// Runs the export form on `session`'s tables without a window, driven through its own objects
// as a user drives it:
// types the table name, leaves the field, arranges the selected list and pushes Export. Every
// message box goes to standard error as "title: text" and is answered. Returns the exit
// status: 0 only when the document was made (and, with an out file, saved there).
int runExportCommand(const CommandLine& line, const host::data::Session& session);

} // namespace app
