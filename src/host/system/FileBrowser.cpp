// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/system/FileBrowser.h"

#include <QDir>
#include <QFileInfo>

namespace host::system {

namespace {

// The directory with a "/" at its end, so that directory + path + name reads as one name.
std::string asDir(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// The part of `dir` below `base`, ending in "/"; nothing when dir is not under base.
std::optional<std::string> below(const std::string& dir, const std::string& base) {
    const std::string b = asDir(QDir::cleanPath(QString::fromStdString(base)).toStdString());
    const std::string d = asDir(dir);
    if (d.compare(0, b.size(), b) != 0) {
        return std::nullopt;
    }
    return d.substr(b.size());
}

} // namespace

BrowserChoice describeChoice(const std::string& file, const std::string& workDir,
                             const std::map<std::string, std::string>& aliases) {
    const QFileInfo info(QString::fromStdString(file));
    BrowserChoice choice;
    choice.name = info.fileName().toStdString();
    const std::string dir = QDir::cleanPath(info.absolutePath()).toStdString();
    if (auto rest = below(dir, workDir)) {
        choice.alias = "WORK";
        choice.path = *rest;
        return choice;
    }
    size_t deepest = 0;
    for (const auto& [alias, aliasDir] : aliases) {
        const auto rest = below(dir, aliasDir);
        if (rest && aliasDir.size() >= deepest) {
            deepest = aliasDir.size();
            choice.alias = alias;
            choice.path = *rest;
        }
    }
    if (choice.alias.empty()) {
        choice.alias = asDir(dir);
        choice.path = "";
    }
    return choice;
}

bool ScriptedFileBrowser::fileBrowser(std::string& chosen, FileBrowserInfo& info) {
    ++calls_;
    last_ = info;
    if (!next_) {
        return false;
    }
    const BrowserChoice choice = describeChoice(*next_, workDir_, aliases_);
    chosen = choice.name;
    info.alias = choice.alias;
    info.path = choice.path;
    return true;
}

} // namespace host::system
