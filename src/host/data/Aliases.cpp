// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/Aliases.h"

#include "host/data/FileNames.h"
#include "host/data/postgres/ConnectionString.h"
#include "host/dde/UserSettings.h"
#include "host/system/RegularFile.h"

#include <QString>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>
#include <variant>

namespace host::data {

namespace {

// Turns lines of the form NAME = target into a lookup from alias to directory or database. Loading
// reads the config text line by line, splits each line and passes both halves to set, which checks
// the name, has readTarget work out the kind of target and files it in one of two maps under the
// upper-case name. Lookups by dir and database fold the name the same way before they search. WORK
// stands apart: it comes from the constructor and is never in the maps. A bad line is reported and
// skipped, and the lines after it still load.
const std::string workAlias = "WORK";
const std::string sqlitePrefix = "sqlite:";

// Goes through QString because goodName lets UTF-8 letters into names, and a bytewise toupper
// would not fold those.
std::string upper(const std::string& text) {
    return QString::fromUtf8(text).toUpper().toStdString();
}

// The carriage return counts as a blank, so a config file with CRLF line ends reads the same. Text
// of blanks alone gives an empty string.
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
    // The unsigned type matters: isalnum is undefined for negative values, which a plain char can
    // give for bytes from 0x80 up. Those bytes are accepted as they stand, so names may hold UTF-8
    // letters.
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
    // Works on the text alone, without touching the disk, so symbolic links stay unresolved.
    // Normalising keeps one trailing slash, which the loop then removes: "/srv/./sales//" becomes
    // "/srv/sales/" and then "/srv/sales". The size check keeps the root "/" from becoming empty.
    std::string plain = std::filesystem::path(dir).lexically_normal().string();
    while (plain.size() > 1 && plain.back() == '/') {
        plain.pop_back();
    }
    return plain;
}

// What the right-hand side of an alias stands for.
struct Target {
    std::variant<std::monostate, std::string, Database> place; // nothing, directory, database
    std::string error;
    bool holdsSecret = false;
};

// Fills either `place` or `error`, never both: every branch that leaves the error empty has set a
// directory or a database. The alias serves only for messages and for the name inside Database.
Target readTarget(const std::string& alias, const std::string& text) {
    Target target;
    if (!text.empty() && text[0] == '/') {
        target.place = plainDir(text);
    } else if (text.starts_with(sqlitePrefix)) {
        const std::string file = text.substr(sqlitePrefix.size());
        if (file.empty() || file[0] != '/') {
            target.error =
                "the SQLite file of " + alias + " must be an absolute path (sqlite:/...)";
        } else {
            target.place = Database{Database::Kind::Sqlite, plainDir(file), upper(alias)};
        }
    } else if (postgres::looksLikeConnection(text)) {
        const auto check = postgres::checkConnection(text);
        if (!check.error.empty()) {
            target.error = "the PostgreSQL connection of " + alias + " is not one: " + check.error;
        } else {
            target.place = Database{Database::Kind::Postgres, text, upper(alias)};
            target.holdsSecret = check.holdsSecret;
        }
    } else {
        target.error = "the directory of " + alias +
                       " must start with \"/\" (or name a database: sqlite:/path, "
                       "postgresql://..., service=NAME)";
    }
    return target;
}

// A database line may end in a comment: a "#" after a blank, outside single quotes (libpq's
// quoting). A directory keeps every character, since a directory's name may hold them.
std::string withoutComment(const std::string& text) {
    if (text.empty() || text[0] == '/') {
        return text;
    }
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Inside quotes a backslash protects the next character, so an escaped quote does not end
        // the quoted part.
        if (text[i] == '\\' && quoted) {
            ++i;
        } else if (text[i] == '\'') {
            // The blank before "#" is required so that a "#" within a word stays part of the
            // value: "service=sales # main" is cut to "service=sales", while "service=sales#1" is
            // kept whole.
            quoted = !quoted;
        } else if (text[i] == '#' && !quoted && i > 0 &&
                   (text[i - 1] == ' ' || text[i - 1] == '\t')) {
            return trim(text.substr(0, i));
        }
    }
    return text;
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

std::optional<Database> Aliases::database(const std::string& alias) const {
    const auto it = databases_.find(upper(alias));
    if (it == databases_.end()) {
        return std::nullopt;
    }
    return it->second;
}

bool Aliases::set(const std::string& alias, const std::string& target, std::string* error) {
    const auto fail = [error](std::string why) {
        if (error != nullptr) {
            *error = std::move(why);
        }
        return false;
    };
    if (!goodName(alias)) {
        return fail("bad alias name \"" + alias + "\"");
    }
    // The database lookup has no check of its own for WORK; it relies on this refusal to find
    // nothing under that name.
    if (sameNameIgnoringCase(alias, workAlias)) {
        return fail("WORK is the working directory and cannot be set here");
    }
    const Target read = readTarget(alias, target);
    if (!read.error.empty()) {
        return fail(read.error);
    }
    const std::string name = upper(alias);
    // Every failure has returned by now, so a bad target leaves the old entry in place. Erasing
    // from both maps keeps an alias in one map at most, even when it changes from a directory to a
    // database.
    others_.erase(name);
    databases_.erase(name);
    if (const auto* dir = std::get_if<std::string>(&read.place)) {
        others_[name] = *dir;
    } else {
        // This get cannot throw: without an error the place is a directory or a database, and the
        // directory was handled above.
        databases_[name] = std::get<Database>(read.place);
    }
    return true;
}

std::string Aliases::defaultConfigFile() {
    return host::dde::settingsFolder() + "/aliases";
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
    // The count goes up on skipped blank and comment lines too, so a reported number matches what
    // an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string content = trim(line);
        if (content.empty() || content[0] == '#') {
            continue;
        }
        const auto report = [&](const std::string& what) {
            if (onBad) {
                onBad(configFile + ", line " + std::to_string(number) + ": " + what);
            }
        };
        // Only the first equals sign splits the line, so a target may hold more of them: "SALES =
        // service=sales" gives the name "SALES" and the target "service=sales".
        const size_t equals = content.find('=');
        if (equals == std::string::npos) {
            report("expected NAME = /directory (skipped)");
            continue;
        }
        const std::string name = trim(content.substr(0, equals));
        // Trimming comes first because withoutComment tells a directory by a "/" in the very first
        // position.
        const std::string target = withoutComment(trim(content.substr(equals + 1)));
        std::string error;
        // A later line with the same name, in whatever case, replaces the earlier one.
        if (!aliases.set(name, target, &error)) {
            // The target is read a second time because set reports only success or failure, not
            // whether the connection holds a password.
            report(error + " (skipped)");
        } else if (readTarget(name, target).holdsSecret) {
            // The secret itself is never repeated: the report names only the line.
            report("the connection of " + upper(name) +
                   " holds a password, which anyone who can read this file can read too; "
                   "keep it in ~/.pgpass, PGPASSFILE or a service file instead");
        }
    }
    return aliases;
}

} // namespace host::data
