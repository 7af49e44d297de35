// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableInput.h"

#include "host/data/Aliases.h"
#include "host/data/BoundedFile.h"
#include "host/data/Session.h"
#include "host/data/TCursor.h"
#include "host/data/TableReader.h"
#include "host/data/dbase/DbaseTable.h"
#include "host/data/paradox/ParadoxTable.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {
namespace {

// Walks the records from first() until next() gives false; an empty table makes first() false and
// skips the body. The count also stops a reader that would go on giving records without end.
void scan(host::data::TCursor& cursor) {
    int32_t records = 0;
    for (bool more = cursor.first(); more; more = cursor.next()) {
        // Fields are numbered from 1 to nFields() inclusive, not from 0.
        for (int field = 1; field <= cursor.nFields(); ++field) {
            (void)cursor.value(field);
        }
        // The cursor must never give more records than it counted.
        if (++records > cursor.nRecords()) {
            std::abort();
        }
    }
}

} // namespace

// The inverse of unpackTableFiles. The size goes out lowest byte first: a table of 300 bytes
// (0x12C) starts with 2C 01 00 00.
std::string packTableFiles(std::string_view table, std::string_view memo) {
    std::string packed;
    const auto size = static_cast<uint32_t>(table.size());
    for (int shift = 0; shift < 32; shift += 8) {
        packed.push_back(static_cast<char>((size >> shift) & 0xFFu));
    }
    packed.append(table);
    packed.append(memo);
    return packed;
}

// The views returned point into `data`, which must outlive them. Input too short for the size
// field gives two empty views.
TableFiles unpackTableFiles(const uint8_t* data, std::size_t size) {
    if (size < 4) {
        return {};
    }
    const uint32_t tableSize =
        static_cast<uint32_t>(data[0]) | (static_cast<uint32_t>(data[1]) << 8) |
        (static_cast<uint32_t>(data[2]) << 16) | (static_cast<uint32_t>(data[3]) << 24);
    const std::string_view rest(reinterpret_cast<const char*>(data) + 4, size - 4);
    // With 14 bytes of input `rest` holds 10: a size of 4 gives a table of 4 bytes and a memo of
    // 6, while 12 takes all 10 as the table. A size of exactly 10 also ends here, with the same
    // result as the split below.
    if (tableSize >= rest.size()) {
        return {rest, {}};
    }
    return {rest.substr(0, tableSize), rest.substr(tableSize)};
}

void scanTableFiles(const TableFiles& files, TableFormat format) {
    // The files in memory: no system call between the fuzzer and the reader.
    host::data::BoundedFile tableFile = host::data::BoundedFile::inMemory(files.table);
    host::data::BoundedFile memoFile;
    if (!files.memo.empty()) {
        memoFile = host::data::BoundedFile::inMemory(files.memo);
    }
    std::unique_ptr<host::data::TableReader> reader;
    if (format == TableFormat::Paradox) {
        reader = host::data::paradox::ParadoxTable::open(std::move(tableFile), std::move(memoFile),
                                                         "T.DB");
    } else {
        reader = host::data::dbase::DbaseTable::open(std::move(tableFile), std::move(memoFile),
                                                     host::data::BoundedFile(), "T.DBF");
    }
    // A null reader means the table was refused, which is an accepted outcome.
    if (reader == nullptr) {
        return;
    }
    // The reader is given: the session finds no table by name, and is made once.
    static const host::data::Session session(host::data::Aliases("/"));
    host::data::TCursor cursor{session};
    cursor.open(std::move(reader));
    for (int field = 1; field <= cursor.nFields(); ++field) {
        (void)cursor.fieldName(field);
        (void)cursor.fieldType(field);
    }
    scan(cursor);
}

} // namespace fuzz
