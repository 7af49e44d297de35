// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "host/data/Session.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace host::data {

class TableReader;

// A field as a list shows it: where it stands in the table and the name shown.
struct ListedField {
    int fieldNo = 0; // from 1
    std::string name;
};

// The field number of each of `names`, for reading values by position: each name takes a
// field of its own among `fields`, the first not yet taken that is named exactly so, else the
// first not yet taken whose name differs only in case ("name" and "NAME" are two fields); 0
// for a name that matches none.
std::vector<int> fieldNumbersOf(const std::vector<std::string>& names,
                                const std::vector<ListedField>& fields);

// True for an empty text or one of blanks only.
bool isBlank(const std::string& text);
// True when the name stands for a table file, or for a table that its database holds or may
// hold (it may still be one that cannot be opened: a server that cannot be reached, say).
bool isTable(const std::string& tableName, const Session& session);
// True when the table opens and holds no records.
bool isEmpty(const std::string& tableName, const Session& session);

// A table cursor: opens a Paradox or dBASE table, or a table of an SQLite or PostgreSQL
// database, and streams its records one at a time.
// A damaged table is one that does not open; it never crashes or hangs the caller.
class TCursor {
public:
    explicit TCursor(Session session);
    ~TCursor();
    TCursor(const TCursor&) = delete;
    TCursor& operator=(const TCursor&) = delete;

    bool open(const std::string& tableName);
    // Takes a table that its reader opened itself (from files in memory, say).
    void open(std::unique_ptr<TableReader> reader);
    void close();
    bool isOpen() const;
    // Why the last open failed: the file and the system's reason, or that it is no table.
    const std::string& openError() const { return openError_; }
    const Session& session() const { return session_; }

    int32_t nRecords() const;
    std::vector<std::string> enumFieldNames() const;
    std::string fieldType(int fieldNo) const; // fieldNo from 1; "" out of range
    std::string fieldName(int fieldNo) const; // fieldNo from 1; "" out of range
    int nFields() const;

    // The scan: first() goes to record 1, next() to the following one; false past the end.
    bool first();
    bool next();
    int32_t recno() const; // from 1; 0 before the first record and past the last
    // True when the scan stopped before the record count was reached: a read error, or a
    // table cut short (changed on disk, or damaged) since it was opened.
    bool endedEarly() const { return endedEarly_; }
    // Why the scan ended early, when the table said more than that ("the connection to the
    // database of SALES was lost: ..."); empty otherwise.
    const std::string& scanError() const { return scanError_; }

    // The value of a field of the current record in the host's text form (docs/tables.md);
    // "" for a blank value, an unknown field or no current record. A name spelt exactly as a
    // field's finds that field; else the first whose name differs only in case.
    std::string value(const std::string& fieldName) const;
    std::string value(int fieldNo) const;
    // value(fieldNo) appended to `out`: a record's line is made of its values without a string
    // for each.
    void appendValue(int fieldNo, std::string& out) const;
    // True when a value of the current record came back "" because the table could not give
    // it whole (a memo over the size bound, or one whose file does not hold it).
    bool recordLostValue() const { return recordLostValue_; }

private:
    int fieldIndex(const std::string& fieldName) const;

    Session session_; // a copy: the cursor may outlive the session it was made with
    std::unique_ptr<TableReader> reader_;
    // Field numbers by the names asked for, spelt as asked: a scan reads the same few names
    // every record.
    mutable std::unordered_map<std::string, int> fieldIndexByName_;
    int32_t recno_ = 0;
    mutable bool recordLostValue_ = false;
    std::string openError_;
    bool endedEarly_ = false;
    std::string scanError_;
};

// isEmpty(tableName, session) with the cursor's session; when only opening the table tells,
// `opened` holds it open afterwards (or closed, when it does not open), for whatever reads it next.
bool isEmpty(const std::string& tableName, TCursor& opened);

} // namespace host::data
