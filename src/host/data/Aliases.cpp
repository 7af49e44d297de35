// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/Aliases.h"

#include "host/data/FileNames.h"
#include "host/system/RegularFile.h"

#include <QString>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace host::data {

namespace {

const std::string workAlias = "WORK";

std::string upper(const std::string& text) {
    return QString::fromUtf8(text).toUpper().toStdString();
}

std::string trim(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return "";
    }
    const size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

bool goodName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (unsigned char c : name) {
        if (!(std::isalnum(c) || c == '_' || c == '-' || c >= 0x80)) {
            return false;
        }
    }
    return true;
}

// One spelling for every directory: table names climb from it with "..", one directory a
// step, and "/srv/sales/" would otherwise climb to "/srv/sales".
std::string plainDir(const std::string& dir) {
    if (dir.empty()) {
        return dir;
    }
    std::string plain = std::filesystem::path(dir).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') {
        plain.pop_back();
    }
    return plain;
}

} // namespace

Aliases::Aliases(std::string workDir) : workDir_(plainDir(workDir)) {}

std::optional<std::string> Aliases::dir(const std::string& alias) const {
    if (sameNameIgnoringCase(alias, workAlias)) {
        return workDir_;
    }
    const auto it = others_.find(upper(alias));
    if (it == others_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool Aliases::set(const std::string& alias, const std::string& dir) {
    if (!goodName(alias) || sameNameIgnoringCase(alias, workAlias) || dir.empty() ||
        dir[0] != '/') {
        return false;
    }
    others_[upper(alias)] = plainDir(dir);
    return true;
}

std::string Aliases::defaultConfigFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config != nullptr && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home != nullptr ? home : "") + "/.config";
    }
    return base + "/ddexport/aliases";
}

Aliases Aliases::load(std::string workDir, const std::string& configFile, const Problem& onBad) {
    Aliases aliases(std::move(workDir));
    std::string text;
    std::string unreadable;
    if (!host::system::readRegularFile(configFile, text, unreadable)) {
        // No file is no alias; one that cannot be read is worth a word.
        if (onBad && ::access(configFile.c_str(), F_OK) == 0) {
            onBad(configFile + ": " + unreadable + " (no aliases read)");
        }
        return aliases;
    }
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const auto report = [&](const std::string& why) {
            if (onBad) {
                onBad(configFile + ", line " + std::to_string(number) + ": " + why + " (skipped)");
            }
        };
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            report("expected NAME = /directory");
            continue;
        }
        const std::string name = trim(content.substr(0, equals));
        const std::string dir = trim(content.substr(equals + 1));
        if (!goodName(name)) {
            report("bad alias name \"" + name + "\"");
        } else if (sameNameIgnoringCase(name, workAlias)) {
            report("WORK is the working directory and cannot be set here");
        } else if (dir.empty() || dir[0] != '/') {
            report("the directory of " + name + " must start with \"/\"");
        } else {
            aliases.set(name, dir);
        }
    }
    return aliases;
}

} // namespace host::data
