// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables/BrowsedTableName.h"

#include "host/system/Text.h"

namespace tool {

std::string browsedTableName(const std::string& aSelectedTable,
                             const host::system::FileBrowserInfo& fbInfo) {
    // On this platform an absolute directory plays the part of a drive path.
    const bool drivePath = host::system::substr(fbInfo.alias, 2, 1) == ":" ||
                           host::system::substr(fbInfo.alias, 1, 1) == "/";
    const std::string prefix = drivePath ? fbInfo.alias : ":" + fbInfo.alias + ":";
    const std::string aFullFileName = prefix + fbInfo.path + aSelectedTable;
    if (fbInfo.alias == "WORK" && fbInfo.path.empty()) {
        return aSelectedTable;
    }
    return aFullFileName;
}

} // namespace tool
