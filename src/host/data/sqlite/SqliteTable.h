// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/CodePage.h"
#include "host/data/TableAddress.h"
#include "host/data/TableReader.h"
#include "host/data/sqlite/SqliteTypes.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace host::data::sqlite {

// How long a read waits for a writer that holds the file locked, at most.
inline constexpr std::chrono::seconds busyLimit{2};

// A table or view of an SQLite file, opened read only. Its count and its rows come from one
// read transaction; the rows are stepped through one at a time.
class SqliteTable final : public TableReader {
public:
    // Whether the file holds the table: Unknown (why in `error`) when it cannot be read.
    static TableLookup lookUp(const DatabaseTable& name, std::string* error);
    // Whether the table holds no rows; nothing when it is not there or cannot be read.
    static std::optional<bool> isEmpty(const DatabaseTable& name);
    // Nothing when the table is not there or cannot be read; why in `error`.
    static std::unique_ptr<SqliteTable> open(const DatabaseTable& name, std::string* error);
    ~SqliteTable() override;

    const std::vector<FieldInfo>& fields() const override { return fields_; }
    int32_t recordCount() const override { return count_; }
    bool rewind() override;
    bool advance() override;
    std::string text(int index) const override;

private:
    SqliteTable(sqlite3* database, sqlite3_stmt* rows, std::vector<FieldInfo> fields,
                std::vector<DeclaredType> types, int32_t count);
    bool step();

    sqlite3* database_;
    sqlite3_stmt* rows_;
    std::vector<FieldInfo> fields_;
    std::vector<DeclaredType> types_;
    int32_t count_;
    // SQLite keeps whatever bytes it was given as text; what is not UTF-8 becomes U+FFFD.
    CodePageDecoder utf8_;
    bool atRow_ = false;
};

} // namespace host::data::sqlite
