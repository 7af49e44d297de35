// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/qt/FileDialogBrowser.h"

#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

namespace host::qt {

// Lets the user pick a table in Qt's open-file dialog and reports the choice in the host's terms.
// fileBrowser has dialogFilter turn the requested types and name filter into the dialog's filter,
// opens the dialog in the working directory, then gives the picked path to describeChoice with
// that directory and the aliases. The answer fills the caller's name, alias and path.
FileDialogBrowser::FileDialogBrowser(std::string workDir,
                                     std::map<std::string, std::string> aliases, QWidget* parent)
    : workDir_(std::move(workDir)), aliases_(std::move(aliases)), parent_(parent) {}

namespace {

// A wildcard pattern that matches `text` in any letter case.
QString anyCase(const QString& text) {
    QString pattern;
    for (QChar c : text) {
        if (c.isLetter()) {
            // A letter becomes a two-character set, so ".DB" gives ".[dD][bB]"; the dot stays as
            // it is.
            pattern += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        } else {
            pattern += c;
        }
    }
    return pattern;
}

} // namespace

std::string FileDialogBrowser::dialogFilter(const host::system::FileBrowserInfo& info) {
    struct TableKind {
        int type;
        const char* extension;
    };
    const TableKind kinds[] = {{host::system::fbParadox, ".DB"}, {host::system::fbDBase, ".DBF"}};
    const QRegularExpression filter(
        QRegularExpression::wildcardToRegularExpression(QString::fromStdString(info.FileFilters)),
        QRegularExpression::CaseInsensitiveOption);
    QStringList patterns;
    for (const TableKind& kind : kinds) {
        const bool allowed = (info.AllowableTypes & (host::system::fbAllTables | kind.type)) != 0;
        // The host filter is tried on a sample name: "*.DB*" matches both TABLE.DB and TABLE.DBF,
        // while "*.DBF" matches just the second.
        if (allowed && filter.match(QStringLiteral("TABLE") + kind.extension).hasMatch()) {
            patterns << QStringLiteral("*") + anyCase(kind.extension);
        }
    }
    return QStringLiteral("Tables (%1)").arg(patterns.join(' ')).toStdString();
}

bool FileDialogBrowser::fileBrowser(std::string& chosen, host::system::FileBrowserInfo& info) {
    const QString file = QFileDialog::getOpenFileName(parent_, QStringLiteral("Select a table"),
                                                      QString::fromStdString(workDir_),
                                                      QString::fromStdString(dialogFilter(info)));
    // A cancelled dialog returns an empty name; `chosen` and `info` then keep what the caller put
    // there.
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
