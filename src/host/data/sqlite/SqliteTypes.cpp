// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/sqlite/SqliteTypes.h"

#include "host/data/ValueText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace host::data::sqlite {

namespace {

using Kind = DeclaredType::Kind;

bool has(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// The scale of "DECIMAL(10,2)"; 0 and false when the type gives none.
bool scaleOf(const std::string& declared, int& places) {
    const size_t comma = declared.find(',');
    if (declared.find('(') == std::string::npos || comma == std::string::npos) {
        return false;
    }
    size_t at = comma + 1;
    while (at < declared.size() && declared[at] == ' ') {
        ++at;
    }
    const auto [end, error] =
        std::from_chars(declared.data() + at, declared.data() + declared.size(), places);
    // More places than a double holds digits say nothing more.
    return error == std::errc() && places >= 0 && places <= 30;
}

std::string integerWithPlaces(int64_t value, int places) {
    std::string out = text::integer(value);
    if (places > 0) {
        out += '.' + std::string(static_cast<size_t>(places), '0');
    }
    return out;
}

} // namespace

DeclaredType declaredType(std::string_view declared) {
    std::string upper(declared);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // SQLite's affinity rules, in their order.
    if (has(upper, "INT")) {
        const bool small = upper.starts_with("SMALLINT") || upper.starts_with("TINYINT") ||
                           upper.starts_with("INT2");
        return small ? DeclaredType{Kind::Short, 0, "SHORT"} : DeclaredType{Kind::Long, 0, "LONG"};
    }
    if (has(upper, "CHAR") || has(upper, "CLOB") || has(upper, "TEXT")) {
        return {Kind::Text, 0, "ALPHA"};
    }
    if (has(upper, "BLOB")) {
        return {Kind::Binary, 0, "BINARYBLOB"};
    }
    if (upper.empty()) {
        return {Kind::Text, 0, "ALPHA"}; // no type: each value as it is
    }
    if (has(upper, "REAL") || has(upper, "FLOA") || has(upper, "DOUB")) {
        return {Kind::Float, 0, "NUMBER"};
    }
    // NUMERIC affinity: the name says more.
    if (upper.starts_with("BOOL")) {
        return {Kind::Logical, 0, "LOGICAL"};
    }
    if (upper.starts_with("DATETIME") || upper.starts_with("TIMESTAMP")) {
        return {Kind::Timestamp, 0, "TIMESTAMP"};
    }
    if (upper.starts_with("DATE")) {
        return {Kind::Date, 0, "DATE"};
    }
    if (upper.starts_with("TIME")) {
        return {Kind::Time, 0, "TIME"};
    }
    if (has(upper, "MONEY") || has(upper, "CURRENCY")) {
        return {Kind::Currency, 0, "CURRENCY"};
    }
    int places = 0;
    if ((upper.starts_with("DECIMAL") || upper.starts_with("NUMERIC")) && scaleOf(upper, places)) {
        return {Kind::Decimal, places, "BCD"};
    }
    return {Kind::Number, 0, "NUMBER"};
}

std::string integerText(const DeclaredType& type, int64_t value) {
    switch (type.kind) {
    case Kind::Logical:
        return text::logical(value != 0);
    case Kind::Decimal:
        return integerWithPlaces(value, type.places);
    case Kind::Currency:
        return integerWithPlaces(value, 2);
    default:
        return text::integer(value);
    }
}

std::string realText(const DeclaredType& type, double value) {
    switch (type.kind) {
    case Kind::Decimal:
        return text::fixed(value, type.places);
    case Kind::Currency:
        return text::currency(value);
    default:
        return text::number(value);
    }
}

std::string textText(const DeclaredType& type, std::string_view value) {
    switch (type.kind) {
    case Kind::Date:
        return text::fromIsoDate(value).value_or(std::string(value));
    case Kind::Time:
        return text::fromIsoTime(value).value_or(std::string(value));
    case Kind::Timestamp:
        return text::fromIsoTimestamp(value).value_or(std::string(value));
    default:
        return std::string(value);
    }
}

} // namespace host::data::sqlite
