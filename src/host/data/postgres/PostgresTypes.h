// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host::data::postgres {

// How the values of a column come from the server (in its text form, with the session's
// DateStyle ISO and bytea_output hex) and become the host's text forms.
enum class ValueForm {
    Text,      // as it comes: character types and every type without a form of its own
    Padded,    // char(n): the blanks that pad it dropped
    Integer,   // smallint, integer, bigint
    Float,     // real, double precision
    Decimal,   // numeric with a scale: the digits as they come
    Number,    // numeric without one: the digits, no zeros after the last significant one
    Money,     // money, asked for as numeric so that no locale shapes it
    Boolean,   // "t" / "f"
    Date,      // "2024-01-31"
    Time,      // "13:45:10.123456"
    Timestamp, // "2024-01-31 13:45:10.5", with or without a zone
    Bytes,     // "\x89504e47"
};

struct ColumnType {
    ValueForm form = ValueForm::Text;
    std::string hostType; // the host's type name ("ALPHA", "LONG", "BINARYBLOB", ...)
    // The server checks the value's size before sending it (octet_length), so that a value
    // too large to read is never sent, unless the type itself bounds it low enough.
    bool sizeCheckedByServer = false;
    // The most bytes a value of the type can take as UTF-8 (varchar(n), char(n)); none for
    // a type without a length.
    std::optional<uint64_t> mostBytes;
};

// The column type of a base type (a domain's own base type, not the domain) and its modifier.
ColumnType columnType(unsigned typeOid, int typeModifier);

// What the statement selects for a column whose name is already quoted: the value, cast where
// its form needs that.
std::string selectedValue(const ColumnType& type, const std::string& quotedName);

// The host's text form of a value in the server's text form.
std::string valueText(ValueForm form, std::string_view value);

} // namespace host::data::postgres
