// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/Session.h"

#include "host/data/FileNames.h"

#include <system_error>

namespace host::data {

namespace fs = std::filesystem;

namespace {

// Turns a typed table name into a table file or a table of a database. resolve() looks for a
// leading ":ALIAS:" that names a database and otherwise hands over to locate(), which picks a
// start directory, walks down it one component at a time and tries the table extensions on the
// last part. Both only read the aliases given at construction, and both give nothing instead of
// throwing when a lookup on disk fails.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        // Users of such tables also type the other platform's separator.
        if (c == '/' || c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool hasTableExtension(const std::string& name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string ext = name.substr(dot);
    return sameNameIgnoringCase(ext, ".DB") || sameNameIgnoringCase(ext, ".DBF");
}

std::string trimBlanks(const std::string& text) {
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return "";
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

} // namespace

Session::Session(Aliases aliases) : aliases_(std::move(aliases)) {}

std::optional<TableAddress> Session::resolve(const std::string& tableName) const {
    const std::string name = trimBlanks(tableName);
    // ":SALES:dbo.ORDERS" has `close` at 6, which leaves "SALES" as the alias, "dbo" as the schema
    // and "ORDERS" as the table.
    const size_t close = name.starts_with(':') ? name.find(':', 1) : std::string::npos;
    if (close != std::string::npos) {
        if (auto database = aliases_.database(name.substr(1, close - 1))) {
            const std::string rest = name.substr(close + 1);
            const size_t dot = rest.find('.');
            DatabaseTable table{std::move(*database), "", rest};
            if (dot != std::string::npos) {
                table.schema = rest.substr(0, dot);
                table.table = rest.substr(dot + 1);
                // An empty schema means that none was given, so ":SALES:.ORDERS" is refused here
                // instead of passing for ":SALES:ORDERS".
                if (table.schema.empty()) {
                    return std::nullopt;
                }
            }
            if (table.table.empty()) {
                return std::nullopt;
            }
            return table;
        }
    }
    // An alias that is not a database's lands here too, as does a name whose second colon is
    // missing, which locate() refuses.
    if (auto file = locate(name)) {
        return std::move(*file);
    }
    return std::nullopt;
}

std::optional<fs::path> Session::locate(const std::string& tableName) const {
    const std::string name = trimBlanks(tableName);
    fs::path dir;
    std::string rest;
    if (!name.empty() && name[0] == ':') {
        const size_t close = name.find(':', 1);
        if (close == std::string::npos) {
            return std::nullopt;
        }
        const auto aliasDir = aliases_.dir(name.substr(1, close - 1));
        if (!aliasDir) {
            return std::nullopt;
        }
        dir = *aliasDir;
        rest = name.substr(close + 1);
    } else if (!name.empty() && name[0] == '/') {
        dir = "/";
        rest = name.substr(1);
    } else {
        dir = aliases_.workDir();
        rest = name;
    }
    auto parts = components(rest);
    // A copy, since pop_back() destroys the element. components() gives at least one part, so
    // back() is valid even for an empty name; a name that ends in a separator leaves an empty last
    // part and is refused.
    const std::string last = parts.back();
    parts.pop_back();
    if (last.empty()) {
        return std::nullopt;
    }
    for (const std::string& part : parts) {
        // A separator right after the alias gives an empty first part; skipping it keeps the walk
        // inside the alias's directory.
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == "..") {
            dir = dir.parent_path();
            continue;
        }
        const auto next = findIgnoringCase(dir, part);
        std::error_code error;
        if (!next || !fs::is_directory(*next, error)) {
            return std::nullopt;
        }
        dir = *next;
    }
    // Only the two table extensions count as one: "ORDERS.OLD" is tried as "ORDERS.OLD.DB", then
    // as "ORDERS.OLD.DBF".
    const std::vector<std::string> candidates =
        hasTableExtension(last) ? std::vector<std::string>{last}
                                : std::vector<std::string>{last + ".DB", last + ".DBF"};
    for (const std::string& candidate : candidates) {
        const auto file = findIgnoringCase(dir, candidate);
        // A directory that bears the candidate's name does not end the search; the next extension
        // is still tried.
        if (file && isRegularFile(*file)) {
            return file;
        }
    }
    return std::nullopt;
}

} // namespace host::data
