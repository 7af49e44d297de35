// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/WinwordFolders.h"

#include <QStandardPaths>
#include <cstdlib>

namespace host::system {

namespace {

// Works out winword's folders from the environment on each call. A relative XDG_DATA_HOME counts
// as unset, so HOME decides, and an empty result tells winwordFallbackFolder() that it has no base
// to append to.
std::string dataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') {
        return data;
    }
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? std::string(home) + "/.local/share" : "";
}

} // namespace

std::string winwordDefaultSaveFolder() {
    // A variable that is set but empty still wins over the documents folder.
    if (const char* folder = std::getenv(kWinwordSaveFolderVariable); folder != nullptr) {
        return folder;
    }
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
}

std::string winwordFallbackFolder() {
    const std::string data = dataHome();
    return data.empty() ? std::string() : data + "/winword/unsaved";
}

} // namespace host::system
