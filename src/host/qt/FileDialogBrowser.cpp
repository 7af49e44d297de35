#include "host/qt/FileDialogBrowser.h"

#include <QFileDialog>

namespace host::qt {

FileDialogBrowser::FileDialogBrowser(std::string workDir,
                                     std::map<std::string, std::string> aliases, QWidget* parent)
    : workDir_(std::move(workDir)), aliases_(std::move(aliases)), parent_(parent) {}

std::string FileDialogBrowser::dialogFilter(const std::string& fileFilters) {
    QString pattern;
    for (QChar c : QString::fromStdString(fileFilters)) {
        if (c.isLetter()) {
            pattern += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        } else {
            pattern += c;
        }
    }
    return QStringLiteral("Tables (%1)").arg(pattern).toStdString();
}

bool FileDialogBrowser::fileBrowser(std::string& chosen, host::system::FileBrowserInfo& info) {
    const QString file = QFileDialog::getOpenFileName(
        parent_, QStringLiteral("Select a table"), QString::fromStdString(workDir_),
        QString::fromStdString(dialogFilter(info.FileFilters)));
    if (file.isEmpty()) {
        return false;
    }
    const host::system::BrowserChoice choice =
        host::system::describeChoice(file.toStdString(), workDir_, aliases_);
    chosen = choice.name;
    info.alias = choice.alias;
    info.path = choice.path;
    return true;
}

} // namespace host::qt
