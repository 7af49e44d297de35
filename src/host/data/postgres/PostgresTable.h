// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/TableAddress.h"
#include "host/data/TableReader.h"
#include "host/data/postgres/Connection.h"
#include "host/data/postgres/PostgresTypes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace host::data::postgres {

// Where a field's value stands in a row of the statement, and how it becomes text.
struct ColumnRead {
    ValueForm form;
    int value;    // the result column of the value
    int tooLarge; // the result column that says it was too large to send; -1: none
};

// A table or view of a PostgreSQL database through libpq. Its count and its rows come from
// one read-only REPEATABLE READ transaction, so that both see one snapshot; the rows come
// through a server-side cursor, a batch at a time, so that memory does not grow with the
// table.
class PostgresTable final : public TableReader {
public:
    // Whether the database holds the table: Unknown (why in `error`) when it cannot be asked.
    static TableLookup lookUp(const DatabaseTable& name, std::string* error);
    // Whether the table holds no rows; nothing when it is not there or cannot be read.
    static std::optional<bool> isEmpty(const DatabaseTable& name);
    // Nothing when the table is not there or cannot be read; why in `error`.
    static std::unique_ptr<PostgresTable> open(const DatabaseTable& name, std::string* error);
    ~PostgresTable() override;

    const std::vector<FieldInfo>& fields() const override { return fields_; }
    int32_t recordCount() const override { return count_; }
    bool rewind() override;
    bool advance() override;
    std::string text(int index) const override;

private:
    PostgresTable(std::unique_ptr<Connection> connection, std::vector<FieldInfo> fields,
                  std::vector<ColumnRead> reads, std::string rowsStatement, int32_t count);
    // Takes the batch that was asked for and asks for the next one at once, so that the
    // server makes it while this one is read.
    bool fetch();
    bool askForBatch();

    std::unique_ptr<Connection> connection_;
    std::vector<FieldInfo> fields_;
    std::vector<ColumnRead> reads_;
    std::string rowsStatement_;
    int32_t count_;

    bool cursorOpen_ = false;
    bool lastBatch_ = false;
    int batchRows_;
    int askedRows_ = 0; // the size of the batch asked for last
    Result batch_;      // the current batch of rows, one at a time
    int rowsInBatch_ = 0;
    int row_ = -1;
};

} // namespace host::data::postgres
