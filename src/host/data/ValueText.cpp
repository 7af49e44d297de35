// SPDX-FileCopyrightText: 2026 the ddexport developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/data/ValueText.h"

#include "host/system/Text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace host::data::text {

std::string date(int year, int month, int day) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", month, day, year);
    return buffer;
}

std::string timeOfDay(int64_t milliseconds) {
    const int64_t ms = milliseconds % 1000;
    const int64_t seconds = milliseconds / 1000;
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    std::string out = buffer;
    if (ms != 0) {
        std::snprintf(buffer, sizeof buffer, ".%03lld", static_cast<long long>(ms));
        out += buffer;
    }
    return out;
}

std::string timestamp(int year, int month, int day, int64_t msInDay) {
    return date(year, month, day) + " " + timeOfDay(msInDay);
}

std::string number(double value) {
    return system::strval(value);
}

std::string currency(double value) {
    return fixed(value, 2);
}

void appendCurrency(std::string& out, double value) {
    appendFixed(out, value, 2);
}

namespace {

// `value` with `places` digits after the point, rounded as printf's "%.Nf" rounds (to the
// nearest, a tie to the even digit), from whole numbers: where a long double holds 64 bits of
// mantissa, a double times 10^places (up to 4, 5^4 taking 10 bits) is exact in it, and so is
// its split into a whole part and the rest. False, with nothing appended, where that does not
// hold. A currency value is written for every record, and the general formatting costs
// several times as much.
bool appendFromWholeUnits(std::string& out, double value, int places) {
    constexpr int maxPlaces = 4;
    if (std::numeric_limits<long double>::digits < 64 || places < 0 || places > maxPlaces) {
        return false;
    }
    static constexpr uint64_t scales[maxPlaces + 1] = {1, 10, 100, 1000, 10000};
    const uint64_t scale = scales[places];
    const long double scaled = std::fabs(static_cast<long double>(value) * scale);
    if (!(scaled < 0x1p63L)) {
        return false;
    }
    auto units = static_cast<uint64_t>(scaled);
    const long double rest = scaled - static_cast<long double>(units);
    if (rest > 0.5L || (rest == 0.5L && units % 2 != 0)) {
        ++units;
    }
    // As decimal() leaves it: no sign on zero.
    char text[32];
    char* end = text;
    if (value < 0 && units != 0) {
        *end++ = '-';
    }
    end = std::to_chars(end, text + sizeof text, units / scale).ptr;
    if (places > 0) {
        *end++ = '.';
        uint64_t fraction = units % scale;
        for (int i = places - 1; i >= 0; --i) {
            end[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        end += places;
    }
    out.append(text, end);
    return true;
}

} // namespace

std::string fixed(double value, int places) {
    std::string out;
    appendFixed(out, value, places);
    return out;
}

void appendFixed(std::string& out, double value, int places) {
    if (!std::isfinite(value)) {
        out += number(value);
        return;
    }
    if (appendFromWholeUnits(out, value, places)) {
        return;
    }
    // to_chars rounds as printf's "%.2f" does, without its locale or its format parsing.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, places).ptr;
    out += decimal(std::string(buffer, end));
}

std::string decimal(std::string digits) {
    for (char& c : digits) {
        if (c == ',') {
            c = '.'; // C's formatting follows the locale's decimal point
        }
    }
    if (!digits.empty() && digits.back() == '.') {
        digits.pop_back();
    }
    if (!digits.empty() && digits[0] == '-' &&
        digits.find_first_not_of("0.", 1) == std::string::npos) {
        digits.erase(0, 1);
    }
    return digits;
}

std::string integer(int64_t value) {
    return std::to_string(value);
}

std::string logical(bool value) {
    return value ? "True" : "False";
}

std::string hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    // Written in place: a blob of megabytes is not appended to a byte at a time.
    std::string out(bytes.size() * 2, '\0');
    char* next = out.data();
    for (unsigned char c : bytes) {
        *next++ = digits[c >> 4];
        *next++ = digits[c & 0x0F];
    }
    return out;
}

std::string_view trimRight(std::string_view text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\0')) {
        --end;
    }
    return text.substr(0, end);
}

namespace {

// Reads `count` digits at `at` and moves past them; nothing when they are not all digits.
std::optional<int> digits(std::string_view text, size_t& at, size_t count) {
    if (at + count > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    at += count;
    return value;
}

bool skip(std::string_view text, size_t& at, char c) {
    if (at < text.size() && text[at] == c) {
        ++at;
        return true;
    }
    return false;
}

struct IsoDate {
    int year, month, day;
};

std::optional<IsoDate> readDate(std::string_view text, size_t& at) {
    // A year of more than four digits is a real date too (PostgreSQL reaches 294276).
    size_t yearDigits = 0;
    while (at + yearDigits < text.size() && text[at + yearDigits] >= '0' &&
           text[at + yearDigits] <= '9' && yearDigits < 6) {
        ++yearDigits;
    }
    if (yearDigits < 4) {
        return std::nullopt;
    }
    const auto year = digits(text, at, yearDigits);
    if (!year || !skip(text, at, '-')) {
        return std::nullopt;
    }
    const auto month = digits(text, at, 2);
    if (!month || !skip(text, at, '-')) {
        return std::nullopt;
    }
    const auto day = digits(text, at, 2);
    if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) {
        return std::nullopt;
    }
    return IsoDate{*year, *month, *day};
}

// Milliseconds into the day.
std::optional<int64_t> readTime(std::string_view text, size_t& at) {
    const auto hours = digits(text, at, 2);
    if (!hours || !skip(text, at, ':')) {
        return std::nullopt;
    }
    const auto minutes = digits(text, at, 2);
    if (!minutes) {
        return std::nullopt;
    }
    int seconds = 0;
    int64_t ms = 0;
    if (skip(text, at, ':')) {
        const auto read = digits(text, at, 2);
        if (!read) {
            return std::nullopt;
        }
        seconds = *read;
        if (skip(text, at, '.')) {
            // Kept to the millisecond: the places after it are cut, never rounded up into
            // the next second.
            size_t places = 0;
            while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
                if (places < 3) {
                    ms = ms * 10 + (text[at] - '0');
                }
                ++places;
                ++at;
            }
            if (places == 0) {
                return std::nullopt;
            }
            for (size_t p = places; p < 3; ++p) {
                ms *= 10;
            }
        }
    }
    // 24:00:00 is the end of a day, which SQL allows.
    if (*hours > 24 || *minutes > 59 || seconds > 60) {
        return std::nullopt;
    }
    return ((int64_t{*hours} * 60 + *minutes) * 60 + seconds) * 1000 + ms;
}

bool readZone(std::string_view text, size_t& at) {
    if (skip(text, at, 'Z')) {
        return true;
    }
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) {
        return false;
    }
    ++at;
    if (!digits(text, at, 2)) {
        return false;
    }
    while (at < text.size()) {
        skip(text, at, ':');
        if (!digits(text, at, 2)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::optional<std::string> fromIsoDate(std::string_view iso) {
    size_t at = 0;
    const auto read = readDate(iso, at);
    if (!read || at != iso.size()) {
        return std::nullopt;
    }
    return date(read->year, read->month, read->day);
}

std::optional<std::string> fromIsoTime(std::string_view iso) {
    size_t at = 0;
    const auto ms = readTime(iso, at);
    if (!ms || at != iso.size()) {
        return std::nullopt;
    }
    return timeOfDay(*ms);
}

std::optional<std::string> fromIsoTimestamp(std::string_view iso) {
    size_t at = 0;
    const auto day = readDate(iso, at);
    if (!day || !(skip(iso, at, ' ') || skip(iso, at, 'T'))) {
        return std::nullopt;
    }
    const auto ms = readTime(iso, at);
    if (!ms || (at != iso.size() && !readZone(iso, at)) || at != iso.size()) {
        return std::nullopt;
    }
    return timestamp(day->year, day->month, day->day, *ms);
}

} // namespace host::data::text
