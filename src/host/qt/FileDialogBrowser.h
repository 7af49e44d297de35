// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/system/FileBrowser.h"

#include <map>
#include <string>

class QWidget;

namespace host::qt {

// The host's file browser on a Qt file dialog that starts in the working directory.
class FileDialogBrowser final : public host::system::FileBrowser {
public:
    FileDialogBrowser(std::string workDir, std::map<std::string, std::string> aliases,
                      QWidget* parent = nullptr);
    bool fileBrowser(std::string& chosen, host::system::FileBrowserInfo& info) override;

    // The dialog's filter: the table files of the allowable types whose names the host filter
    // (such as "*.DB*") matches, in any letter case. Memo, blob and index files are no tables.
    static std::string dialogFilter(const host::system::FileBrowserInfo& info);

private:
    std::string workDir_;
    std::map<std::string, std::string> aliases_;
    QWidget* parent_;
};

} // namespace host::qt
