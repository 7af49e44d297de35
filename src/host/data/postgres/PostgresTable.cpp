// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/postgres/PostgresTable.h"

#include "host/data/BoundedFile.h"
#include "host/data/Catalogue.h"
#include "host/data/postgres/Limits.h"

#include <charconv>
#include <libpq-fe.h>

namespace host::data::postgres {

namespace {

// Every statement is a fixed text: names reach it only quoted, once the catalogue has named
// them, and values only as parameters.
const std::string catalogueQuery =
    "SELECT c.oid, n.nspname, c.relname, pg_catalog.pg_table_is_visible(c.oid) "
    "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
    "WHERE c.relkind IN ('r', 'v', 'm', 'f', 'p')";
// A domain is read as its base type.
const std::string columnsQuery =
    "SELECT a.attname, CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE a.atttypid END, "
    "CASE WHEN t.typtype = 'd' THEN t.typtypmod ELSE a.atttypmod END "
    "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_type t ON t.oid = a.atttypid "
    "WHERE a.attrelid = $1 AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum";
const std::string beginSnapshot = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";
// It goes into DECLARE, FETCH and CLOSE unquoted, so it must stay a plain lower-case identifier.
// One fixed name is enough because a table keeps one cursor open at a time on its own connection.
const std::string cursorName = "ddexport_rows";

// A batch grows from a few rows to a few thousand while its rows are small, and shrinks to
// what fits in 128 KiB when they are large: about what the socket holds, so that the server
// can send the whole of the next batch while this one is read.
constexpr int firstBatchRows = 64;
constexpr int mostBatchRows = 4096;
constexpr long long batchBytes = 128LL << 10;

// The number goes without a unit into SET statement_timeout, which PostgreSQL reads as
// milliseconds: 300 s gives "300000".
std::string milliseconds(std::chrono::seconds limit) {
    return std::to_string(std::chrono::milliseconds(limit).count());
}

// True only when the whole text is one number in the range of `Number`. An empty text fails, and
// so does "12a", though `number` then already holds 12; use it only after true, or give it a
// fallback that suits.
template <typename Number> bool readNumber(const char* text, Number& number) {
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), number);
    return error == std::errc() && end == view.data() + view.size();
}

// Callers that need no cause pass null, as isEmpty() does.
void setError(std::string* error, std::string text) {
    if (error != nullptr) {
        *error = std::move(text);
    }
}

// What find() leaves for its callers. `connection` is null when the server could not be reached,
// and `lookup` is then still Unknown; so `lookup` must be Found before `connection` and `entry`
// are used.
struct Found {
    TableLookup lookup = TableLookup::Unknown;
    std::unique_ptr<Connection> connection;
    CatalogueEntry entry;
};

// Opens a connection of its own for each call, lists every table and view of the database and has
// lookUpInCatalogue() match the name here, not in SQL. The connection is handed on in the result,
// so that open() and isEmpty() go on with the same session.
Found find(const DatabaseTable& name, std::string* error) {
    Found found;
    found.connection = Connection::open(name.database, error);
    if (!found.connection) {
        return found;
    }
    std::string why;
    const Result listed = found.connection->run(catalogueQuery, {}, catalogueLimit, &why);
    if (!listed) {
        // Only this failure gets a sentence around it; when the connection itself fails,
        // Connection::open() has already filled `error`.
        setError(error, "the catalogue of the database of " + name.database.alias +
                            " cannot be read: " + why);
        return found;
    }
    std::vector<CatalogueEntry> entries;
    for (int row = 0; row < PQntuples(listed.get()); ++row) {
        // The order differs from the query's: schema (1), name (2), oid (0), then whether the
        // table is visible without its schema (3). The server writes a boolean as "t" or "f".
        entries.push_back({PQgetvalue(listed.get(), row, 1), PQgetvalue(listed.get(), row, 2),
                           PQgetvalue(listed.get(), row, 0),
                           PQgetvalue(listed.get(), row, 3)[0] == 't'});
    }
    found.lookup = lookUpInCatalogue(entries, name, found.entry, error);
    return found;
}

// The two parts are quoted one by one, so that a dot inside a name stays part of it: schema sales
// and table a.b give "sales"."a.b".
std::string quotedTable(const Connection& connection, const CatalogueEntry& entry) {
    return connection.quoted(entry.schema) + "." + connection.quoted(entry.name);
}

// The table's fields, and what the statement selects for them.
struct Columns {
    // fields and reads run in step: the same index means the same table column. The result columns
    // of the statement can be more, which is why each read holds its own.
    std::vector<FieldInfo> fields;
    std::vector<ColumnRead> reads;
    std::string selected;
};

// Builds the select list and, with it, the map from fields to result columns. For an integer id
// and an unbounded text note, the list is id, the note or NULL, and the test of the note's size:
// three result columns, so id reads column 0 without a flag, and note reads column 1 with its flag
// in column 2.
std::optional<Columns> selectedColumns(Connection& connection, const CatalogueEntry& entry,
                                       std::string* why) {
    const Result listed = connection.run(columnsQuery, {entry.id}, catalogueLimit, why);
    if (!listed) {
        return std::nullopt;
    }
    const std::string bound = std::to_string(maxMemoSize());
    Columns columns;
    int resultColumn = 0;
    for (int row = 0; row < PQntuples(listed.get()); ++row) {
        unsigned typeOid = 0;
        // The server's own mark for a type without a modifier. An oid that cannot be read stays 0,
        // which columnType() takes as plain text.
        int typeModifier = -1;
        readNumber(PQgetvalue(listed.get(), row, 1), typeOid);
        readNumber(PQgetvalue(listed.get(), row, 2), typeModifier);
        const ColumnType type = columnType(typeOid, typeModifier);
        const std::string name = PQgetvalue(listed.get(), row, 0);
        const std::string column = connection.quoted(name);
        if (column.empty()) {
            setError(why, "the name of its column " + name + " cannot be quoted");
            return std::nullopt;
        }
        columns.fields.push_back({name, type.hostType});
        const std::string value = selectedValue(type, column);
        columns.selected += columns.selected.empty() ? "" : ", ";
        // The extra test is left out when the declared length already keeps the value within the
        // bound: varchar(50) can take at most 200 bytes. With no known length the server has to
        // measure each value.
        if (type.sizeCheckedByServer && !(type.mostBytes && *type.mostBytes <= maxMemoSize())) {
            const std::string tooLarge = "pg_catalog.octet_length(" + column + ") > " + bound;
            // The value and its test are two result columns, since a NULL alone could not tell a
            // value that was too large from one that is really null.
            columns.selected +=
                "CASE WHEN " + tooLarge + " THEN NULL ELSE " + value + " END, " + tooLarge;
            columns.reads.push_back({type.form, resultColumn, resultColumn + 1});
            resultColumn += 2;
        } else {
            columns.selected += value;
            columns.reads.push_back({type.form, resultColumn, -1});
            resultColumn += 1;
        }
    }
    return columns;
}

} // namespace

TableLookup PostgresTable::lookUp(const DatabaseTable& name, std::string* error) {
    return find(name, error).lookup;
}

// EXISTS lets the server stop at the first row, where a count would read the whole table. It runs
// under the shorter catalogue limit, and a failure gives nothing, never "empty".
std::optional<bool> PostgresTable::isEmpty(const DatabaseTable& name) {
    Found found = find(name, nullptr);
    if (found.lookup != TableLookup::Found) {
        return std::nullopt;
    }
    Connection& connection = *found.connection;
    std::string why;
    const Result exists =
        connection.run("SELECT EXISTS (SELECT FROM " + quotedTable(connection, found.entry) + ")",
                       {}, catalogueLimit, &why);
    if (!exists || PQntuples(exists.get()) != 1) {
        return std::nullopt;
    }
    return PQgetvalue(exists.get(), 0, 0)[0] == 'f';
}

// The order matters: the columns are looked up first, then the transaction begins, then the longer
// timeout is set, then the rows are counted. The cursor is only prepared as a text here; rewind()
// declares it in the same transaction, so that it sees the rows that were counted.
std::unique_ptr<PostgresTable> PostgresTable::open(const DatabaseTable& name, std::string* error) {
    Found found = find(name, error);
    if (found.lookup != TableLookup::Found) {
        return nullptr;
    }
    Connection& connection = *found.connection;
    const std::string shown = found.entry.schema + "." + found.entry.name;
    // Returns nullptr so that each failure below can report and leave in one statement.
    const auto cannotRead = [&](const std::string& why) {
        setError(error,
                 "the table " + shown + " of " + name.database.alias + " cannot be read: " + why);
        return nullptr;
    };
    std::string why;
    auto columns = selectedColumns(connection, found.entry, &why);
    if (!columns) {
        return cannotRead(why);
    }
    const std::string table = quotedTable(connection, found.entry);
    // SET LOCAL has effect only inside a transaction, so it must follow BEGIN. It replaces the
    // session's catalogue limit, which a count or a batch of a large table could exceed.
    if (!connection.run(beginSnapshot, {}, catalogueLimit, &why) ||
        !connection.run("SET LOCAL statement_timeout = " + milliseconds(readLimit), {},
                        catalogueLimit, &why)) {
        return cannotRead(why);
    }
    const Result counted =
        connection.run("SELECT pg_catalog.count(*) FROM " + table, {}, readLimit, &why);
    if (!counted) {
        return cannotRead(why);
    }
    long long count = 0;
    if (!readNumber(PQgetvalue(counted.get(), 0, 0), count) || count < 0) {
        return cannotRead("its record count cannot be read");
    }
    if (const std::string problem = recordCountProblem(count); !problem.empty()) {
        return cannotRead(problem);
    }
    return std::unique_ptr<PostgresTable>(new PostgresTable(
        std::move(found.connection), std::move(columns->fields), std::move(columns->reads),
        "DECLARE " + cursorName + " NO SCROLL CURSOR FOR SELECT " + columns->selected + " FROM " +
            table,
        static_cast<int32_t>(count)));
}

// No row is current yet: until rewind() has opened the cursor, advance() returns false and text()
// gives an empty text.
PostgresTable::PostgresTable(std::unique_ptr<Connection> connection, std::vector<FieldInfo> fields,
                             std::vector<ColumnRead> reads, std::string rowsStatement,
                             int32_t count)
    : connection_(std::move(connection)), fields_(std::move(fields)), reads_(std::move(reads)),
      rowsStatement_(std::move(rowsStatement)), count_(count), batchRows_(firstBatchRows) {}

// The transaction ends with the connection.
PostgresTable::~PostgresTable() = default;

// Starts a scan from the first row and leaves that row current, so a caller reads it before
// calling advance(). False means either a failure or a table without rows.
bool PostgresTable::rewind() {
    readFailed("");
    batch_.reset();
    rowsInBatch_ = 0;
    row_ = -1;
    std::string why;
    if (connection_->busy()) {
        connection_->finish(&why); // a batch of the scan before, no longer wanted
    }
    // The pending batch had to be collected first, since the connection runs one statement at a
    // time. The old cursor must go before the same name can be declared again; the transaction
    // stays open, so each scan reads the same snapshot.
    if (cursorOpen_ && !connection_->run("CLOSE " + cursorName, {}, readLimit, &why)) {
        readFailed(why);
        return false;
    }
    cursorOpen_ = false;
    if (!connection_->run(rowsStatement_, {}, readLimit, &why)) {
        readFailed(why);
        return false;
    }
    cursorOpen_ = true;
    lastBatch_ = false;
    batchRows_ = firstBatchRows;
    return askForBatch() && advance();
}

bool PostgresTable::askForBatch() {
    std::string why;
    if (!connection_->start("FETCH FORWARD " + std::to_string(batchRows_) + " FROM " + cursorName,
                            readLimit, &why)) {
        readFailed(why);
        return false;
    }
    // Kept for fetch(), which knows the end of the table by a batch with fewer rows than this.
    askedRows_ = batchRows_;
    return true;
}

// Moves within the batch in memory, and takes the next one from the server only when that is used
// up. After the end, row_ goes back to -1, so further calls return false again.
bool PostgresTable::advance() {
    if (++row_ < rowsInBatch_) {
        return true;
    }
    // The rows read so far go before the next ones come.
    batch_.reset();
    rowsInBatch_ = 0;
    row_ = -1;
    if (!cursorOpen_ || lastBatch_ || !fetch()) {
        return false;
    }
    row_ = 0;
    return rowsInBatch_ > 0;
}

bool PostgresTable::fetch() {
    std::string why;
    // Nothing is pending when askForBatch() could not send its statement. It has recorded the
    // cause already, so the scan just ends here.
    if (!connection_->busy()) {
        return false;
    }
    batch_ = connection_->finish(&why);
    if (!batch_) {
        readFailed(why);
        return false;
    }
    rowsInBatch_ = PQntuples(batch_.get());
    // With 100 small rows, 64 come first, then 36 of the 128 asked for, which ends the scan. With
    // exactly 64 rows the first batch is full, so a second one is asked for; it comes back empty
    // and advance() returns false.
    lastBatch_ = rowsInBatch_ < askedRows_;
    long long bytes = 0;
    const int columns = PQnfields(batch_.get());
    for (int row = 0; row < rowsInBatch_; ++row) {
        for (int column = 0; column < columns; ++column) {
            bytes += PQgetlength(batch_.get(), row, column);
        }
    }
    // 64 rows that took 1 MiB give 64 * 128 KiB / 1 MiB = 8 rows for the next batch. One row
    // larger than the limit would give 0, hence the minimum of 1. Between 64 and 128 KiB the size
    // stays as it is.
    if (bytes > batchBytes) {
        batchRows_ = std::max<int>(1, static_cast<int>(batchRows_ * batchBytes / bytes));
    } else if (bytes * 2 <= batchBytes) {
        batchRows_ = std::min(mostBatchRows, batchRows_ * 2);
    }
    // A next batch that cannot be asked for ends the scan after this one, with the cause.
    if (!lastBatch_) {
        askForBatch();
    }
    return true;
}

std::string PostgresTable::text(int index) const {
    if (!batch_ || row_ < 0 || row_ >= rowsInBatch_ || index < 0 ||
        index >= static_cast<int>(reads_.size())) {
        return "";
    }
    const ColumnRead& read = reads_[static_cast<size_t>(index)];
    // For a null value the test is null too, which libpq gives as an empty text, so it falls
    // through to the null check below.
    if (read.tooLarge >= 0 && PQgetvalue(batch_.get(), row_, read.tooLarge)[0] == 't') {
        valueLost();
        return "";
    }
    if (PQgetisnull(batch_.get(), row_, read.value) != 0) {
        return "";
    }
    // A column without a flag, such as one of a type that columnType() does not list, is measured
    // only here, after it has arrived.
    const auto length = static_cast<uint64_t>(PQgetlength(batch_.get(), row_, read.value));
    if (length > maxMemoSize()) {
        valueLost();
        return "";
    }
    return valueText(read.form, std::string_view(PQgetvalue(batch_.get(), row_, read.value),
                                                 static_cast<size_t>(length)));
}

} // namespace host::data::postgres
