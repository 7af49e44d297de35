// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/postgres/PostgresTypes.h"

#include "host/data/ValueText.h"

#include <charconv>

namespace host::data::postgres {

namespace {

// The built-in types' object ids, fixed in every PostgreSQL release.
enum TypeOid : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    TextOid = 25,
    Float4Oid = 700,
    Float8Oid = 701,
    MoneyOid = 790,
    BpcharOid = 1042,
    VarcharOid = 1043,
    DateOid = 1082,
    TimeOid = 1083,
    TimestampOid = 1114,
    TimestampTzOid = 1184,
    NumericOid = 1700,
};

// numeric's modifier holds the precision and the scale, offset by the size of its header.
constexpr int varHeaderSize = 4;

// Changes only a to f, without the locale; digits and anything else stay as they are.
std::string upperHex(std::string_view hex) {
    std::string out(hex);
    for (char& c : out) {
        if (c >= 'a' && c <= 'f') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// "1234.5000" is 1234.5 as a Paradox number shows it; the digits themselves stay exact.
std::string withoutTrailingZeros(std::string_view digits) {
    // The zeros of "1200" count, so nothing is cut without a point. With one, the loop stops at
    // the point at the latest: "100.00" becomes "100." before text::decimal() gets it.
    std::string out(digits);
    if (out.find('.') != std::string::npos) {
        while (out.back() == '0') {
            out.pop_back();
        }
    }
    return text::decimal(out);
}

// money, cast to numeric, with the places of a currency: its digits exact (a double keeps
// only 15 to 17 of them, and money holds up to 19), and at least two places.
std::string moneyText(std::string_view digits) {
    // For "-12.5", start is 1, point and whole are 3 and places is 1, so one zero is added:
    // "-12.50". "7" has no point and becomes "7.00"; places beyond two are kept.
    const size_t start = digits.starts_with('-') ? 1 : 0;
    const size_t point = digits.find('.');
    const size_t whole = point == std::string_view::npos ? digits.size() : point;
    // A text without digits before the point, with a second point or with any other character is
    // no plain amount and is returned just as it came.
    if (whole == start || digits.find_first_not_of("0123456789.", start) != std::string::npos ||
        (point != std::string_view::npos && digits.find('.', point + 1) != std::string::npos)) {
        return std::string(digits);
    }
    std::string out(digits);
    const size_t places = point == std::string_view::npos ? 0 : digits.size() - point - 1;
    if (point == std::string_view::npos) {
        out += '.';
    }
    if (places < 2) {
        out.append(2 - places, '0');
    }
    return text::decimal(out);
}

// Formats the value only if the whole text is a number that a double can hold; otherwise the
// server's own text is shown rather than a part of it.
template <typename Format> std::string fromDouble(std::string_view value, Format format) {
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size()) {
        return std::string(value);
    }
    return format(number);
}

// varchar(n) and char(n) keep n characters, each of at most four bytes in UTF-8.
std::optional<uint64_t> mostBytes(int typeModifier) {
    // The modifier is n plus the header: varchar(50) has 54, so (54 - 4) * 4 = 200 bytes. Without
    // a length it is -1, which gives nothing, and the server then checks each value.
    constexpr int bytesPerCharacter = 4;
    if (typeModifier < varHeaderSize) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(typeModifier - varHeaderSize) * bytesPerCharacter;
}

// Named values, so that the table in columnType() reads clearly where a bare true or false would
// not.
enum class SizeCheck { None, Needed };

ColumnType column(ValueForm form, const char* hostType, SizeCheck check = SizeCheck::None,
                  std::optional<uint64_t> most = std::nullopt) {
    ColumnType type;
    type.form = form;
    type.hostType = hostType;
    type.sizeCheckedByServer = check == SizeCheck::Needed;
    type.mostBytes = most;
    return type;
}

} // namespace

// Chooses by oid how a value is read and which host type the field reports. The types marked
// Needed can hold values of great length, so selectedColumns() has the server measure them unless
// their declared length is small enough.
ColumnType columnType(unsigned typeOid, int typeModifier) {
    switch (typeOid) {
    case TextOid:
        return column(ValueForm::Text, "ALPHA", SizeCheck::Needed);
    case VarcharOid:
        return column(ValueForm::Text, "ALPHA", SizeCheck::Needed, mostBytes(typeModifier));
    case BpcharOid:
        return column(ValueForm::Padded, "ALPHA", SizeCheck::Needed, mostBytes(typeModifier));
    case ByteaOid:
        return column(ValueForm::Bytes, "BINARYBLOB", SizeCheck::Needed);
    case Int2Oid:
        return column(ValueForm::Integer, "SHORT");
    case Int4Oid:
    case Int8Oid:
        return column(ValueForm::Integer, "LONG");
    case Float4Oid:
    case Float8Oid:
        return column(ValueForm::Float, "NUMBER");
    case NumericOid:
        // numeric(10,2) has a modifier and is shown with its declared places; plain numeric has -1
        // and no fixed scale, so its trailing zeros are dropped.
        return typeModifier >= varHeaderSize ? column(ValueForm::Decimal, "BCD")
                                             : column(ValueForm::Number, "NUMBER");
    case MoneyOid:
        return column(ValueForm::Money, "CURRENCY");
    case BoolOid:
        return column(ValueForm::Boolean, "LOGICAL");
    case DateOid:
        return column(ValueForm::Date, "DATE");
    case TimeOid:
        return column(ValueForm::Time, "TIME");
    case TimestampOid:
    case TimestampTzOid:
        return column(ValueForm::Timestamp, "TIMESTAMP");
    default:
        // Any other type is shown in the server's text form. No size check is asked of the server:
        // octet_length() does not exist for every type, and one such column would make the whole
        // statement fail.
        return column(ValueForm::Text, "ALPHA");
    }
}

// The text form of money follows the server's locale, with a currency sign and separators; the
// cast gives the bare digits that moneyText() expects. Other types are selected as they are.
std::string selectedValue(const ColumnType& type, const std::string& quotedName) {
    return type.form == ValueForm::Money ? quotedName + "::pg_catalog.numeric" : quotedName;
}

// Relies on the output styles that connectionSettings() sets for the session, such as ISO dates
// and hex bytea. A value that does not have the expected form is kept as the server wrote it, so
// that it stays visible in the result.
std::string valueText(ValueForm form, std::string_view value) {
    switch (form) {
    case ValueForm::Text:
    case ValueForm::Integer:
        return std::string(value);
    case ValueForm::Padded:
        return std::string(text::trimRight(value));
    case ValueForm::Float:
        return fromDouble(value, [](double number) { return text::number(number); });
    case ValueForm::Money:
        return moneyText(value);
    case ValueForm::Decimal:
        return text::decimal(std::string(value));
    case ValueForm::Number:
        return withoutTrailingZeros(value);
    case ValueForm::Boolean:
        return value == "t" ? text::logical(true)
                            : (value == "f" ? text::logical(false) : std::string(value));
    case ValueForm::Date:
        return text::fromIsoDate(value).value_or(std::string(value));
    case ValueForm::Time:
        return text::fromIsoTime(value).value_or(std::string(value));
    case ValueForm::Timestamp:
        return text::fromIsoTimestamp(value).value_or(std::string(value));
    case ValueForm::Bytes:
        // The hex form begins with \x, which is cut off: \x0aff becomes 0AFF.
        return value.starts_with("\\x") ? upperHex(value.substr(2)) : std::string(value);
    }
    return std::string(value);
}

} // namespace host::data::postgres
