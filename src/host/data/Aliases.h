// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace host::data {

// A database that an alias names instead of a directory.
struct Database {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    // The SQLite file (absolute, in its plain form), or libpq's connection string or URI.
    std::string target;
    std::string alias; // the alias's name in upper case, for messages
    bool operator==(const Database&) const = default;
};

// The named directories and databases that table names can start from (":ALIAS:path/NAME",
// ":ALIAS:NAME", ":ALIAS:SCHEMA.NAME"). "WORK" is always the working directory; the others come
// from a plain config file (see docs/table-names.md). Every directory is kept in its plain
// form: no trailing "/", no "." or ".." parts.
class Aliases {
public:
    // Called once for every config line that is skipped, and once for a line that is taken
    // but puts something at risk (a password in the file), with a text that names the line.
    using Problem = std::function<void(const std::string&)>;

    explicit Aliases(std::string workDir);

    // WORK from workDir, then every good line of configFile (a missing file is no problem).
    static Aliases load(std::string workDir, const std::string& configFile, const Problem& onBad);
    // $XDG_CONFIG_HOME/ddexport/aliases, else ~/.config/ddexport/aliases.
    static std::string defaultConfigFile();

    const std::string& workDir() const { return workDir_; }
    // The directory of an alias (names compare without case); nothing when unknown or when
    // the alias names a database.
    std::optional<std::string> dir(const std::string& alias) const;
    // The database of an alias; nothing when unknown or when it names a directory.
    std::optional<Database> database(const std::string& alias) const;
    // Every directory alias but WORK, in upper case, with its directory.
    const std::map<std::string, std::string>& others() const { return others_; }
    // Every database alias, in upper case.
    const std::map<std::string, Database>& databases() const { return databases_; }
    // Adds or replaces an alias: `target` is an absolute directory, "sqlite:" and an absolute
    // path, or a PostgreSQL connection (see docs/table-names.md). False (and nothing
    // changes) for WORK, a bad name or a target that is none of these; why in `error`.
    bool set(const std::string& alias, const std::string& target, std::string* error = nullptr);

private:
    std::string workDir_;
    std::map<std::string, std::string> others_;
    std::map<std::string, Database> databases_;
};

} // namespace host::data
