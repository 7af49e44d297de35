// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace host::data::sqlite {

// What a column's declared type says its values are. SQLite keeps any value in any column;
// the declared type only says how a value of each storage class is best shown.
struct DeclaredType {
    enum class Kind {
        Text,
        Short,
        Long,
        Float,
        Decimal, // DECIMAL(p,s) and NUMERIC(p,s): `places` digits after the point
        Number,
        Currency,
        Logical,
        Date,
        Time,
        Timestamp,
        Binary,
    };
    Kind kind = Kind::Text;
    int places = 0;
    std::string hostType; // the host's type name ("ALPHA", "LONG", "BINARYBLOB", ...)
};

// The kind of a declared type ("VARCHAR(40)", "DECIMAL(10,2)", "" for none), by SQLite's own
// rules of type affinity and, within its NUMERIC affinity, by the type's name.
DeclaredType declaredType(std::string_view declared);

// The host's text forms of the values of each storage class in a column of that type.
std::string integerText(const DeclaredType& type, int64_t value);
std::string realText(const DeclaredType& type, double value);
// `text` is UTF-8 already.
std::string textText(const DeclaredType& type, std::string_view text);

} // namespace host::data::sqlite
