// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/system/FileBrowser.h"

#include <string>

namespace tool {

// The name under which a table chosen in the file browser goes into the export-table field:
// the bare name for a table of the working directory, else the alias part and the path in
// front of it. A drive path (a letter and ":") or an absolute path ("/...") stands as it is;
// any other alias goes between colons.
std::string browsedTableName(const std::string& aSelectedTable,
                             const host::system::FileBrowserInfo& fbInfo);

} // namespace tool
