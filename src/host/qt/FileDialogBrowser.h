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

    // The dialog's filter for a host filter such as "*.DB*", matching any case.
    static std::string dialogFilter(const std::string& fileFilters);

private:
    std::string workDir_;
    std::map<std::string, std::string> aliases_;
    QWidget* parent_;
};

} // namespace host::qt
