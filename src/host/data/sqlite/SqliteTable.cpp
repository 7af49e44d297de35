// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/sqlite/SqliteTable.h"

#include "host/data/BoundedFile.h"
#include "host/data/Catalogue.h"
#include "host/data/ValueText.h"
#include "host/system/RegularFile.h"

#include <map>
#include <mutex>
#include <sqlite3.h>
#include <unistd.h>

namespace host::data::sqlite {

namespace {

constexpr int utf8CodePage = 65001;

// Names reach a statement only quoted (SQLite's own %w), once the catalogue has named them.
const char* const catalogueQuery =
    "SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view')";

void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

struct DatabaseClose {
    void operator()(sqlite3* database) const { sqlite3_close_v2(database); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseClose>;

struct StatementFinalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalize>;

std::string fileOf(const DatabaseTable& name) {
    return "the SQLite file of " + name.database.alias + ", " + name.database.target;
}

// The file must be one that opening cannot block on (a FIFO would) and that may be read.
bool checkFile(const DatabaseTable& name, std::string* error) {
    std::string why;
    const int fd = host::system::openRegularFile(name.database.target, why);
    if (fd < 0) {
        setError(error, fileOf(name) + ", cannot be opened: " + why);
        return false;
    }
    ::close(fd);
    return true;
}

// The files that a read found locked through a whole wait, and when that wait ended. The
// look-ups of one export (is it a table, is it empty, its fields, its rows) come one after
// the other: each waiting the whole bound again would keep the user waiting four times as long
// for the same answer.
class LockedFiles {
public:
    std::chrono::milliseconds waitFor(const std::string& file) {
        const std::lock_guard<std::mutex> hold(mutex_);
        const auto found = lockedAt_.find(file);
        if (found != lockedAt_.end() && Clock::now() - found->second < busyLimit) {
            return std::chrono::milliseconds(0);
        }
        return busyLimit;
    }
    void note(const std::string& file, bool locked) {
        const std::lock_guard<std::mutex> hold(mutex_);
        if (locked) {
            // Only a read that waited the whole bound starts a new time without waiting.
            const auto now = Clock::now();
            const auto [entry, fresh] = lockedAt_.try_emplace(file, now);
            if (!fresh && now - entry->second >= busyLimit) {
                entry->second = now;
            }
        } else {
            lockedAt_.erase(file);
        }
    }

private:
    using Clock = std::chrono::steady_clock;
    std::mutex mutex_;
    std::map<std::string, Clock::time_point> lockedAt_;
};

LockedFiles& lockedFiles() {
    static LockedFiles files;
    return files;
}

bool isLocked(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

DatabaseHandle openFile(const DatabaseTable& name, std::string* error) {
    if (!checkFile(name, error)) {
        return nullptr;
    }
    sqlite3* opened = nullptr;
    const int rc = sqlite3_open_v2(name.database.target.c_str(), &opened,
                                   SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    DatabaseHandle database(opened);
    if (rc != SQLITE_OK) {
        setError(error, fileOf(name) + ", cannot be opened: " +
                            (opened != nullptr ? sqlite3_errmsg(opened) : sqlite3_errstr(rc)));
        return nullptr;
    }
    sqlite3_extended_result_codes(opened, 1);
    sqlite3_busy_timeout(opened,
                         static_cast<int>(lockedFiles().waitFor(name.database.target).count()));
    // A file from elsewhere is read as untrusted: its views and triggers may call no function
    // that has effects, and nothing can write it.
    sqlite3_db_config(opened, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(opened, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    return database;
}

Statement prepare(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

struct Found {
    TableLookup lookup = TableLookup::Unknown;
    DatabaseHandle database;
    CatalogueEntry entry;
};

Found find(const DatabaseTable& name, std::string* error) {
    Found found;
    found.database = openFile(name, error);
    if (!found.database) {
        return found;
    }
    sqlite3* database = found.database.get();
    std::vector<CatalogueEntry> entries;
    const Statement listed = prepare(database, catalogueQuery);
    int rc = listed ? sqlite3_step(listed.get()) : sqlite3_errcode(database);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(listed.get())) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(listed.get(), 0));
        entries.push_back({"main", text != nullptr ? text : "", "", true});
    }
    lockedFiles().note(name.database.target, isLocked(rc));
    if (rc != SQLITE_DONE) {
        setError(error, fileOf(name) + ", cannot be read: " + sqlite3_errmsg(database));
        return found;
    }
    found.lookup = lookUpInCatalogue(entries, name, found.entry, error);
    return found;
}

std::string quotedTable(const CatalogueEntry& entry) {
    char* quoted = sqlite3_mprintf("\"%w\".\"%w\"", entry.schema.c_str(), entry.name.c_str());
    std::string text = quoted != nullptr ? quoted : "";
    sqlite3_free(quoted);
    return text;
}

} // namespace

TableLookup SqliteTable::lookUp(const DatabaseTable& name, std::string* error) {
    return find(name, error).lookup;
}

std::optional<bool> SqliteTable::isEmpty(const DatabaseTable& name) {
    const Found found = find(name, nullptr);
    if (found.lookup != TableLookup::Found) {
        return std::nullopt;
    }
    const Statement exists =
        prepare(found.database.get(),
                ("SELECT EXISTS (SELECT 1 FROM " + quotedTable(found.entry) + ")").c_str());
    if (!exists || sqlite3_step(exists.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int(exists.get(), 0) == 0;
}

std::unique_ptr<SqliteTable> SqliteTable::open(const DatabaseTable& name, std::string* error) {
    Found found = find(name, error);
    if (found.lookup != TableLookup::Found) {
        return nullptr;
    }
    sqlite3* database = found.database.get();
    const auto cannotRead = [&](const std::string& why) {
        setError(error, "the table " + found.entry.name + " of " + name.database.alias +
                            " cannot be read: " + why);
        return nullptr;
    };
    const std::string table = quotedTable(found.entry);
    // One read transaction from the count to the last row: one snapshot of the file.
    if (sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        return cannotRead(sqlite3_errmsg(database));
    }
    const Statement counted = prepare(database, ("SELECT count(*) FROM " + table).c_str());
    if (!counted || sqlite3_step(counted.get()) != SQLITE_ROW) {
        return cannotRead(sqlite3_errmsg(database));
    }
    const sqlite3_int64 count = sqlite3_column_int64(counted.get(), 0);
    if (const std::string problem = recordCountProblem(count); !problem.empty()) {
        return cannotRead(problem);
    }
    Statement rows = prepare(database, ("SELECT * FROM " + table).c_str());
    if (!rows) {
        return cannotRead(sqlite3_errmsg(database));
    }
    std::vector<FieldInfo> fields;
    std::vector<DeclaredType> types;
    for (int column = 0; column < sqlite3_column_count(rows.get()); ++column) {
        const char* declared = sqlite3_column_decltype(rows.get(), column);
        types.push_back(declaredType(declared != nullptr ? declared : ""));
        const char* fieldName = sqlite3_column_name(rows.get(), column);
        fields.push_back({fieldName != nullptr ? fieldName : "", types.back().hostType});
    }
    return std::unique_ptr<SqliteTable>(new SqliteTable(found.database.release(), rows.release(),
                                                        std::move(fields), std::move(types),
                                                        static_cast<int32_t>(count)));
}

SqliteTable::SqliteTable(sqlite3* database, sqlite3_stmt* rows, std::vector<FieldInfo> fields,
                         std::vector<DeclaredType> types, int32_t count)
    : database_(database), rows_(rows), fields_(std::move(fields)), types_(std::move(types)),
      count_(count), utf8_(utf8CodePage) {}

// Closing ends the read transaction.
SqliteTable::~SqliteTable() {
    sqlite3_finalize(rows_);
    sqlite3_close_v2(database_);
}

bool SqliteTable::step() {
    const int rc = sqlite3_step(rows_);
    atRow_ = rc == SQLITE_ROW;
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        readFailed(std::string(sqlite3_errmsg(database_)));
    }
    return atRow_;
}

bool SqliteTable::rewind() {
    readFailed("");
    sqlite3_reset(rows_);
    return step();
}

bool SqliteTable::advance() {
    return atRow_ && step();
}

std::string SqliteTable::text(int index) const {
    if (!atRow_ || index < 0 || index >= static_cast<int>(types_.size())) {
        return "";
    }
    const DeclaredType& type = types_[static_cast<size_t>(index)];
    switch (sqlite3_column_type(rows_, index)) {
    case SQLITE_NULL:
        return "";
    case SQLITE_INTEGER:
        return integerText(type, sqlite3_column_int64(rows_, index));
    case SQLITE_FLOAT:
        return realText(type, sqlite3_column_double(rows_, index));
    case SQLITE_BLOB: {
        const void* bytes = sqlite3_column_blob(rows_, index);
        const auto size = static_cast<uint64_t>(sqlite3_column_bytes(rows_, index));
        if (size > maxMemoSize()) {
            valueLost();
            return "";
        }
        return text::hex(std::string_view(static_cast<const char*>(bytes), size));
    }
    default: {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(rows_, index));
        const auto size = static_cast<uint64_t>(sqlite3_column_bytes(rows_, index));
        if (size > maxMemoSize()) {
            valueLost();
            return "";
        }
        return textText(type, utf8_.toUtf8(std::string_view(bytes, size)));
    }
    }
}

} // namespace host::data::sqlite
