// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::data {

// The named directories that table names can start from (":ALIAS:path/NAME"). "WORK" is always
// the working directory; the others come from a plain config file (see docs/table-names.md).
// Every directory is kept in its plain form: no trailing "/", no "." or ".." parts.
class Aliases {
public:
    // Called once for every config line that is skipped, with a text that names the line.
    using Problem = std::function<void(const std::string&)>;

    explicit Aliases(std::string workDir);

    // WORK from workDir, then every good line of configFile (a missing file is no problem).
    static Aliases load(std::string workDir, const std::string& configFile, const Problem& onBad);
    // $XDG_CONFIG_HOME/ddexport/aliases, else ~/.config/ddexport/aliases.
    static std::string defaultConfigFile();

    const std::string& workDir() const { return workDir_; }
    // The directory of an alias (names compare without case); nothing when unknown.
    std::optional<std::string> dir(const std::string& alias) const;
    // Every alias but WORK, in upper case, with its directory.
    const std::map<std::string, std::string>& others() const { return others_; }
    // Adds or replaces an alias; false (and nothing changes) for WORK or a bad name or dir.
    bool set(const std::string& alias, const std::string& dir);

private:
    std::string workDir_;
    std::map<std::string, std::string> others_;
};

} // namespace host::data
