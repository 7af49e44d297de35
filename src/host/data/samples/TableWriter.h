// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Writers of real Paradox (pxlib) and dBASE (shapelib) tables, for the sample tables and the
// fixtures of the tests. Every cell is a text, blank when absent:
//   ALPHA, MEMO, FMTMEMO and CHARACTER: UTF-8, stored in the table's code page;
//   BINARYBLOB, GRAPHIC, OLEOBJ, BYTES, BINARY, OLE: raw bytes;
//   NUMBER, CURRENCY, BCD, NUMERIC, FLOAT: "-12.5"; SHORT, LONG, AUTOINC: "42";
//   DATE: "2024-01-31"; TIME: "13:45:10"; TIMESTAMP: "2024-01-31 13:45:10";
//   LOGICAL: "T" or "F".
namespace host::data::samples {

using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

struct Column {
    std::string name; // UTF-8
    std::string type; // the host's type name, e.g. "ALPHA" or "CHARACTER"
    int length = 0;   // ALPHA, BYTES, memo and blob fields (Paradox); every dBASE field
    int decimals = 0; // BCD, NUMERIC, FLOAT
};

class ParadoxWriter {
public:
    // A .DB file at `path` (and its .MB file beside it when a column needs one).
    ParadoxWriter(const std::string& path, std::vector<Column> columns, int codePage = 1252);
    ~ParadoxWriter();
    ParadoxWriter(const ParadoxWriter&) = delete;
    ParadoxWriter& operator=(const ParadoxWriter&) = delete;

    bool ok() const;
    bool add(const Row& row);
    bool finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

class DbaseWriter {
public:
    // A .DBF file at `path` (and its .DBT file beside it when a column needs one).
    DbaseWriter(const std::string& path, std::vector<Column> columns, int languageDriver = 0x57);
    ~DbaseWriter();
    DbaseWriter(const DbaseWriter&) = delete;
    DbaseWriter& operator=(const DbaseWriter&) = delete;

    bool ok() const;
    bool add(const Row& row, bool deleted = false);
    bool finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// UTF-8 text in a Windows or DOS code page (characters it lacks become '?').
std::string encode(const std::string& utf8, int codePage);

} // namespace host::data::samples
